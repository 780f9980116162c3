// Tells the native window when the page has switched itself to an explicit
// dark or light theme, so the window can match it.  Without an explicit theme
// nothing is sent and the window keeps following the system.
(function () {
  if (window.__VELTO_THEME_SCRIPT__) return;
  try {
    Object.defineProperty(window, '__VELTO_THEME_SCRIPT__', { value: true });
  } catch (error) {
    return;
  }

  var SETTLE_MS = 500;
  var BURST_MS = 200;

  function marks(element, mode) {
    if (!element) return false;
    return (!!element.classList && element.classList.contains(mode)) || element.getAttribute('data-theme') === mode;
  }

  function detectTheme() {
    var root = document.documentElement;
    var body = document.body;
    var rootScheme = root && root.style ? root.style.getPropertyValue('color-scheme').trim() : '';
    if (marks(root, 'dark') || marks(body, 'dark') || rootScheme === 'dark') return 'dark';
    if (marks(root, 'light') || marks(body, 'light') || rootScheme === 'light') return 'light';
    return null;
  }

  function report() {
    try {
      var mode = detectTheme();
      if (!mode) return;
      if (typeof __SHELL__ === 'undefined' || !__SHELL__ || !__SHELL__.core ||
          typeof __SHELL__.core.invoke !== 'function') return;
      Promise.resolve(__SHELL__.core.invoke('update_theme_mode', { mode: mode })).catch(function () {});
    } catch (error) {
      // A refused report changes nothing.
    }
  }

  function start() {
    report();
    setTimeout(report, SETTLE_MS);
    var timer = null;
    var settle = function () {
      if (timer !== null) clearTimeout(timer);
      timer = setTimeout(function () {
        timer = null;
        report();
      }, BURST_MS);
    };
    if (typeof MutationObserver === 'function') {
      var observer = new MutationObserver(settle);
      var options = { attributes: true, attributeFilter: ['class', 'data-theme', 'style'] };
      if (document.documentElement) observer.observe(document.documentElement, options);
      if (document.body) observer.observe(document.body, options);
    }
    try {
      var query = window.matchMedia ? window.matchMedia('(prefers-color-scheme: dark)') : null;
      if (query && typeof query.addEventListener === 'function') query.addEventListener('change', report);
      else if (query && typeof query.addListener === 'function') query.addListener(report);
    } catch (error) {
      // No system preference to follow.
    }
  }

  document.addEventListener('DOMContentLoaded', start, { once: true });
})();
