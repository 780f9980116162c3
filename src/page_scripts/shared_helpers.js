// Shared routing helpers, present in every frame.  Classic script: the
// functions below are page globals that later scripts call by name.

// Two-label endings under which a site's own name is the third label from
// the right (the last three are the user-site domains of static hosting
// services, where every user is a separate site).
var MULTI_PART_PUBLIC_SUFFIXES = [
  'co.uk', 'org.uk', 'ac.uk', 'gov.uk',
  'com.au', 'net.au', 'org.au',
  'co.jp', 'ne.jp', 'or.jp',
  'co.kr', 'co.in',
  'com.br', 'com.cn', 'com.tw', 'com.hk', 'com.sg',
  'github.io', 'gitlab.io', 'pages.dev'
];

// The window shell refuses an empty popup address before its new-window
// handler runs, so a blank address becomes an explicit blank page.
function normalizePopupUrl(url) {
  if (url === undefined) return 'about:blank';
  if (typeof url === 'string' && url.trim() === '') return 'about:blank';
  return url;
}

// An IP address names one server, so it is its own site: "10.0.0.1" and "10.0.0.2"
// are unrelated, whatever their last numbers.  A host holding ':' is IPv6 (URLs write
// it in brackets); one whose last label is a number is IPv4, as URL parsing reads it.
function isIpAddressHost(text, labels) {
  if (text.indexOf(':') >= 0) return true;
  var last = labels.length ? labels[labels.length - 1] : '';
  return /^(0x[0-9a-f]*|[0-9]+)$/.test(last);
}

function getRootDomain(hostname) {
  var text = hostname === undefined || hostname === null ? '' : String(hostname);
  text = text.toLowerCase();
  if (!text) return '';
  var labels = text.split('.').filter(function (label) { return label.length > 0; });
  if (isIpAddressHost(text, labels)) return text.indexOf(':') >= 0 ? text : labels.join('.');
  if (labels.length <= 1) return text;
  var pair = labels.slice(-2).join('.');
  if (labels.length >= 3 && MULTI_PART_PUBLIC_SUFFIXES.indexOf(pair) >= 0) {
    return labels.slice(-3).join('.');
  }
  return pair;
}

// A matcher of (url, baseUrl): with a pattern, whether the pattern finds the
// URL text; without one, whether both parse and share a host or root domain.
function createInternalUrlMatcher(pattern) {
  var regex = null;
  if (pattern) {
    try {
      regex = new RegExp(pattern);
    } catch (error) {
      console.error('[Velto] Invalid internal_url_regex pattern:', error);
    }
  }
  return function (url, baseUrl) {
    if (regex) {
      try {
        return regex.test(String(url));
      } catch (error) {
        return false;
      }
    }
    var target;
    var base;
    try {
      target = new URL(String(url));
      base = new URL(String(baseUrl));
    } catch (error) {
      return false;
    }
    if (target.hostname === base.hostname) return true;
    return getRootDomain(target.hostname) === getRootDomain(base.hostname);
  };
}

// Click handler body for mailto: and tel: links.  Registered on the window in
// the bubbling phase, so the page can still cancel the link first.
function handleProtocolLinkClick(event, openExternal) {
  try {
    if (!event || event.defaultPrevented) return;
    var target = event.target;
    if (!target || typeof target.closest !== 'function') return;
    var link = target.closest('a[href]');
    if (!link || link.hasAttribute('download')) return;
    var linkTarget = link.target;
    if (linkTarget && linkTarget !== '_blank' && linkTarget !== '_new' && linkTarget !== '_self') return;
    var href = link.href;
    if (typeof href !== 'string' || !/^(mailto|tel):/i.test(href)) return;
    var url = new URL(href);
    var config = window.veltoConfig || {};
    if (config.force_internal_navigation === true) return;
    var isInternal = createInternalUrlMatcher(config.internal_url_regex);
    if (isInternal(url.href, config.url || window.location.href)) return;
    event.preventDefault();
    if (typeof openExternal === 'function') openExternal(url.toString());
  } catch (error) {
    // A link that cannot be parsed is left to the webview.
  }
}
