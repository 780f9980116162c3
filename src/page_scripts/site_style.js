// Per-site style tweaks for well-known services, the hidden root scroll bar,
// and the drag strip's look when the window has an immersive header.
(function () {
  if (window.__VELTO_SITE_STYLE_SCRIPT__) return;
  try {
    Object.defineProperty(window, '__VELTO_SITE_STYLE_SCRIPT__', { value: true });
  } catch (error) {
    return;
  }

  // The root scroll bar is hidden; the page still scrolls.
  var GLOBAL_CONTENT_STYLE = 'html::-webkit-scrollbar{display:none !important;}';

  var DRAG_STRIP_STYLE =
    '#velto-top-dom{position:fixed;background:transparent;top:0;width:100%;height:20px;cursor:grab;' +
    '-webkit-app-region:drag;user-select:none;-webkit-user-select:none;z-index:99999;}' +
    '#velto-top-dom:active{cursor:-webkit-grabbing;cursor:grabbing;}';

  var X_CONTENT_STYLE = [
    '#react-root [data-testid="placementTracking"] article,',
    '#react-root a[href*="quick_promote_web"]{display:none !important;}',
    '#react-root [data-testid="GrokDrawer"],',
    '#react-root [data-testid="chat-drawer-root"]{visibility:hidden !important;}',
    '#react-root [data-testid="primaryColumn"] > div > div{position:relative !important;}',
    '#react-root [data-testid="sidebarColumn"]{visibility:hidden !important;width:0 !important;margin:0 !important;' +
      'padding:0 !important;z-index:1 !important;}',
    '#react-root [data-testid="primaryColumn"] [aria-label="Grok"] div:has(> div > div[role="link"])' +
      '{max-width:100% !important;}',
    '@media (min-width:1000px){',
    '#react-root main[role="main"]{align-items:center !important;overflow-x:clip !important;}',
    '#react-root [data-testid="primaryColumn"]{width:700px !important;max-width:700px !important;' +
      'margin-left:auto !important;margin-right:auto !important;}',
    '#react-root [data-testid="primaryColumn"] > div:last-child,',
    '#react-root [data-testid="primaryColumn"] > div:last-child div{max-width:none !important;}',
    '#react-root div[aria-label][role="group"][id^="id__"]{margin-right:81px !important;}',
    '#react-root header[role="banner"]{position:fixed !important;left:0 !important;}',
    '#react-root header[role="banner"] > div > div > div{justify-content:center !important;' +
      'padding-top:0;overflow-x:hidden;}',
    '#react-root form[role="search"] > div:first-child{background-color:transparent !important;}',
    '#react-root h1[role="heading"]{padding-top:4px !important;}',
    '#react-root nav[role="navigation"]:hover > a{backdrop-filter:blur(12px) !important;' +
      '-webkit-backdrop-filter:blur(12px) !important;}',
    '#react-root nav[role="navigation"] > a{position:relative;}',
    '#react-root nav[role="navigation"] > a::after{content:"";position:absolute;top:0;right:-40px;bottom:0;left:0;}',
    '#react-root [data-testid="SideNav_AccountSwitcher_Button"]{bottom:18px !important;left:1px !important;}',
    '#react-root [data-testid="SideNav_NewTweet_Button"]{display:none;}',
    '}',
    '@media (min-width:1000px) and (max-width:1264px){',
    '#react-root [data-testid="sidebarColumn"] form[role="search"]{visibility:visible !important;' +
      'position:fixed !important;top:12px !important;right:16px !important;left:auto !important;width:182px !important;}',
    '#react-root [data-testid="sidebarColumn"] input[data-testid="SearchBox_Search_Input"]{width:100% !important;}',
    '#react-root [data-testid="sidebarColumn"] form[role="search"]:focus-within{width:280px !important;' +
      'backdrop-filter:blur(12px) !important;-webkit-backdrop-filter:blur(12px) !important;}',
    '}',
    '@media (min-width:1265px){',
    '#react-root [data-testid="sidebarColumn"] form[role="search"]{visibility:visible !important;' +
      'position:fixed !important;top:12px !important;right:16px !important;left:auto !important;width:182px !important;}',
    '#react-root [data-testid="sidebarColumn"] input[data-testid="SearchBox_Search_Input"]{width:100% !important;}',
    '#react-root [data-testid="sidebarColumn"] form[role="search"]:focus-within{width:374px !important;' +
      'backdrop-filter:blur(12px) !important;-webkit-backdrop-filter:blur(12px) !important;}',
    '#react-root div[style*="left: -12px"]{left:unset !important;}',
    '#react-root div[style="left: -8px; width: 306px;"]{left:unset !important;width:374px !important;}',
    '#react-root .searchFilters{visibility:visible !important;position:fixed;top:12px;right:16px;width:240px;}',
    '#react-root .searchFilters > div > div:first-child{display:none;}',
    '}'
  ].join('\n');

  var siteStyles = [
    {
      name: 'ChatGPT',
      hosts: ['chatgpt.com', 'chat.openai.com'],
      immersive: '#app-shell-sidebar > div{padding-top:24px;}'
    },
    {
      name: 'X',
      hosts: ['x.com', 'twitter.com'],
      content: X_CONTENT_STYLE
    },
    {
      name: 'Grok',
      hosts: ['grok.com'],
      immersive: '.flex.w-full.h-full.overflow-hidden{padding-top:20px;}' +
        '#grok-app-root [data-sidebar="sidebar"]{padding-top:24px;}'
    },
    {
      name: 'DeepSeek',
      hosts: ['chat.deepseek.com'],
      immersive: 'body:not(.rtl) ._5a20a69{margin-left:84px;}.b8812f16{padding-top:16px;}'
    },
    {
      name: 'Gemini',
      hosts: ['gemini.google.com'],
      immersive: '.side-nav-menu-button{margin-left:76px !important;}'
    },
    {
      name: 'Notion',
      hosts: ['notion.so', 'notion.com'],
      immersive: '#notion-app .notion-sidebar,#notion-app .notion-topbar{padding-top:20px;box-sizing:content-box;}'
    },
    {
      name: 'Excalidraw',
      hosts: ['excalidraw.com'],
      immersive: '#root > .excalidraw-app> .excalidraw-container .App-menu.App-menu_top{margin-top:15px;}'
    },
    {
      name: 'YouTube',
      hosts: ['youtube.com'],
      content: '#masthead-ad{display:none !important;}',
      immersive: '#layout > ytmusic-nav-bar{padding-top:20px;}' +
        'ytd-masthead>#container.style-scope.ytd-masthead{padding-top:12px;}' +
        '#background.ytd-masthead{height:68px;}'
    },
    {
      name: 'Xiaohongshu',
      hosts: ['xiaohongshu.com'],
      content: '#app > header > div > div.menu,' +
        '#app > div.layout > div.main-container > div.side-bar > li.divider{display:none !important;}' +
        '#app > header .right .avatar.logged-in{opacity:0;transition:opacity 0.3s;}' +
        '#app > header .right .avatar.logged-in:hover{opacity:1;}' +
        '#global > div.header-container.showSearchBoxOrHeaderFixed > header > div.right > div > div.dropdown-nav' +
        '{display:none;}',
      immersive: '#app > div.layout > div.header-container.showSearchBoxOrHeaderFixed > header > a{padding-top:10px;}' +
        '#header-area .logoIcon .user-info{padding-top:20px;}' +
        '#global > div.header-container > .mask-paper{padding-top:20px;}'
    },
    {
      name: 'WeChat',
      hosts: ['wx.qq.com', 'web.wechat.com'],
      content: '.download_entry,.lang,.copyright{display:none !important;}' +
        '.panel.give_me .nav_view{top:164px !important;}',
      immersive: '.main > div > div.panel.give_me > div.header{padding-top:30px;}'
    },
    {
      name: 'flomo',
      hosts: ['v.flomoapp.com'],
      content: '#page #footer-wrapper{display:none !important;}'
    },
    {
      name: 'Qwerty Learner',
      hosts: ['qwerty.kaiyi.cool'],
      content: '#root > main > footer.justify-center.ease-in{visibility:hidden !important;}'
    },
    {
      name: 'Earthworm',
      hosts: ['earthworm.cuixueshe.com', 'earthworm.ai'],
      content: '#root > div > div.fixed.top-0.left-0.w-64.h-screen.p-10.pb-0.flex.flex-col.justify-between' +
        ' > div > div.space-y-4 > a:nth-child(3){display:none !important;}'
    }
  ];

  function matchesHost(hostname, host) {
    return hostname === host || hostname.slice(-(host.length + 1)) === '.' + host;
  }

  function matchingSites(hostname) {
    var name = String(hostname || '').toLowerCase();
    return siteStyles.filter(function (site) {
      return site.hosts.some(function (host) { return matchesHost(name, host); });
    });
  }

  function addStyle(css, id) {
    if (typeof window.__VELTO_INJECT_STYLE__ === 'function') return window.__VELTO_INJECT_STYLE__(css, id);
    var style = document.createElement('style');
    style.id = id;
    style.textContent = css;
    (document.head || document.documentElement).appendChild(style);
    return style;
  }

  window.addEventListener('DOMContentLoaded', function () {
    try {
      var sites = matchingSites(window.location.hostname);
      addStyle([GLOBAL_CONTENT_STYLE].concat(sites.map(function (site) { return site.content || ''; })).join('\n'),
        'velto-content-style');
      var immersive = typeof hasImmersiveHeader === 'function' && hasImmersiveHeader(window.veltoConfig || {});
      if (!immersive) return;
      // The extra top spacing only matters where the window's own buttons overlap the page.
      var css = /Mac/i.test(navigator.userAgent)
        ? sites.map(function (site) { return site.immersive || ''; }).concat([DRAG_STRIP_STYLE]).join('\n')
        : DRAG_STRIP_STYLE;
      addStyle(css, 'velto-top-padding-style');
    } catch (error) {
      // The page keeps its own look.
    }
  });
})();
