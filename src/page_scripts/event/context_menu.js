// The page context menu: download, copy or open the image, video or link
// under the pointer.

var VELTO_CONTEXT_MENU_ID = 'velto-context-menu';
var VELTO_CONTEXT_MENU_THEMES = {
  dark: {
    background: '#2d2d2d',
    border: '1px solid #404040',
    color: '#ffffff',
    shadow: '0 4px 16px rgba(0, 0, 0, 0.4)',
    hover: '#404040'
  },
  light: {
    background: '#ffffff',
    border: '1px solid #e0e0e0',
    color: '#333333',
    shadow: '0 4px 16px rgba(0, 0, 0, 0.15)',
    hover: '#d0d0d0'
  }
};
var VELTO_BACKGROUND_URL = /url\(["']?([^"')]+)["']?\)/;

function setupPageContextMenu(ctx) {
  var menu = null;

  function openInBrowser(url) {
    return invokeDownloadCommand('plugin:shell|open', { path: url });
  }

  function currentTheme() {
    var dark = typeof window.matchMedia === 'function' &&
      window.matchMedia('(prefers-color-scheme: dark)').matches;
    return dark ? VELTO_CONTEXT_MENU_THEMES.dark : VELTO_CONTEXT_MENU_THEMES.light;
  }

  function backgroundUrl(element) {
    var value = element && element.style && element.style.backgroundImage;
    var found = typeof value === 'string' ? VELTO_BACKGROUND_URL.exec(value) : null;
    return found ? found[1] : '';
  }

  function mediaUnder(target) {
    var name = String(target.localName || '').toLowerCase();
    if (name === 'img') {
      return { kind: 'image', url: target.src || '' };
    }
    if (name === 'video') {
      return { kind: 'video', url: target.src || target.currentSrc || '' };
    }
    var own = backgroundUrl(target);
    if (own) {
      return { kind: 'image', url: own };
    }
    var holder = target.closest('[style*="background-image"]');
    var inherited = backgroundUrl(holder);
    return inherited ? { kind: 'image', url: inherited } : null;
  }

  function absoluteMediaUrl(url) {
    try {
      if (url.charAt(0) === '/' && url.charAt(1) !== '/') {
        return location.origin + url;
      }
      if (url.indexOf('./') === 0 || !/^(?:http|data:|blob:)/.test(url)) {
        // Also covers protocol-relative addresses, which name their own host.
        return new URL(url, location.href).href;
      }
    } catch (error) {
      // Left as it is; the download reports the failure.
    }
    return url;
  }

  function downloadMedia(url) {
    var address = absoluteMediaUrl(url);
    var filename = getFilenameFromUrl(address) || 'image';
    if (isSpecialDownload(address)) {
      triggerNativeDownload(address, filename);
      return;
    }
    downloadFile(address, filename);
  }

  function hideMenu() {
    if (menu) {
      menu.style.display = 'none';
    }
  }

  function addItem(theme, label, action) {
    var item = document.createElement('div');
    item.textContent = label;
    var style = item.style;
    style.padding = '8px 16px';
    style.cursor = 'pointer';
    style.fontWeight = '400';
    style.lineHeight = '1.2';
    style.transition = 'background-color 0.1s ease';
    style.whiteSpace = 'nowrap';
    style.borderRadius = '3px';
    style.margin = '2px 4px';
    style.borderBottom = 'none';
    item.addEventListener('mouseenter', function () {
      item.style.backgroundColor = theme.hover;
    });
    item.addEventListener('mouseleave', function () {
      item.style.backgroundColor = 'transparent';
    });
    item.addEventListener('click', function (event) {
      event.preventDefault();
      event.stopPropagation();
      try {
        action();
      } finally {
        hideMenu();
      }
    });
    menu.appendChild(item);
  }

  function showMenu(x, y, items) {
    var old = document.getElementById(VELTO_CONTEXT_MENU_ID);
    if (old) {
      old.remove();
    }
    var theme = currentTheme();
    menu = document.createElement('div');
    menu.id = VELTO_CONTEXT_MENU_ID;
    var style = menu.style;
    style.position = 'fixed';
    style.background = theme.background;
    style.border = theme.border;
    style.color = theme.color;
    style.boxShadow = theme.shadow;
    style.borderRadius = '6px';
    style.padding = '4px 0';
    style.minWidth = '120px';
    style.fontFamily = "-apple-system, BlinkMacSystemFont, 'Segoe UI', Roboto, sans-serif";
    style.fontSize = '13px';
    style.zIndex = '999999';
    style.userSelect = 'none';
    style.webkitUserSelect = 'none';
    (document.body || document.documentElement).appendChild(menu);
    items.forEach(function (item) {
      addItem(theme, item.label, item.action);
    });
    style.left = x + 'px';
    style.top = y + 'px';
    style.display = 'block';
    var box = menu.getBoundingClientRect();
    if (box.right > window.innerWidth) {
      style.left = (x - box.width) + 'px';
    }
    if (box.bottom > window.innerHeight) {
      style.top = (y - box.height) + 'px';
    }
  }

  document.addEventListener('contextmenu', function (event) {
    var target = event.target;
    if (!target || typeof target.closest !== 'function') {
      return;
    }
    var texts = getDownloadTexts();
    var media = mediaUnder(target);
    var items;
    if (media && media.url) {
      var mediaUrl = media.url;
      items = [
        {
          label: media.kind === 'video' ? texts.downloadVideo : texts.downloadImage,
          action: function () { downloadMedia(mediaUrl); }
        },
        { label: texts.copyAddress, action: function () { navigator.clipboard.writeText(mediaUrl); } },
        { label: texts.openInBrowser, action: function () { openInBrowser(mediaUrl); } }
      ];
    } else {
      var link = target.closest('a');
      var href = link && typeof link.href === 'string' ? link.href : '';
      if (!href) {
        return;
      }
      items = [];
      if (isDownloadableFile(href)) {
        items.push({
          label: texts.downloadFile,
          action: function () { downloadFile(href, getFilenameFromUrl(href)); }
        });
      }
      items.push({ label: texts.copyAddress, action: function () { navigator.clipboard.writeText(href); } });
      items.push({ label: texts.openInBrowser, action: function () { openInBrowser(href); } });
    }
    event.preventDefault();
    event.stopPropagation();
    showMenu(event.clientX, event.clientY, items);
  }, true);

  document.addEventListener('click', hideMenu);
  document.addEventListener('keydown', function (event) {
    if (event.key === 'Escape') {
      hideMenu();
    }
  });
}
