// In subframes only: external links and popups are forwarded to the top
// frame, which alone may hand them to the system.  A subframe never opens a
// foreign page itself and never navigates itself to one.
(function () {
  if (window.top === window) return;
  if (window.__VELTO_SUBFRAME_BRIDGE__) return;
  try {
    Object.defineProperty(window, '__VELTO_SUBFRAME_BRIDGE__', { value: true });
  } catch (error) {
    return;
  }

  var config = window.veltoConfig && typeof window.veltoConfig === 'object' ? window.veltoConfig : {};
  var isInternal = typeof createInternalUrlMatcher === 'function'
    ? createInternalUrlMatcher(config.internal_url_regex)
    : function () { return false; };
  var keptOpen = window.open;
  var FORWARDED_SCHEMES = ['http:', 'https:', 'mailto:', 'tel:'];

  // The absolute address to hand to the top frame, or null to keep the link.
  function externalDestination(raw, name) {
    if (config.force_internal_navigation === true) return null;
    if (typeof raw !== 'string') return null;
    var text = raw.trim();
    if (!text || text.charAt(0) === '#') return null;
    var resolved;
    try {
      resolved = new URL(text, document.baseURI);
    } catch (error) {
      return null;
    }
    if (FORWARDED_SCHEMES.indexOf(resolved.protocol) < 0) return null;
    // Sign-in popups stay with the frame, which needs their window handle.
    if (typeof window.isAuthPopup === 'function' && window.isAuthPopup(resolved.href, name)) return null;
    if (isInternal(resolved.href, config.url)) return null;
    return resolved.href;
  }

  function forward(destination) {
    try {
      window.top.postMessage({ type: 'velto:frame-external-link', url: String(destination) }, '*');
    } catch (error) {
      // The top frame is gone; nothing to do.
    }
  }

  window.open = function (url, name, specs) {
    if (typeof normalizePopupUrl === 'function') url = normalizePopupUrl(url);
    // A named target may address an existing frame whose handle the page needs.
    if (name !== undefined && name !== null && name !== '' && String(name).toLowerCase() !== '_blank') {
      return keptOpen.call(window, url, name, specs);
    }
    var destination = externalDestination(url, name);
    if (!destination) return keptOpen.call(window, url, name, specs);
    forward(destination);
    return null;
  };

  window.addEventListener('click', function (event) {
    if (typeof handleProtocolLinkClick === 'function') handleProtocolLinkClick(event, forward);
  }, false);

  document.addEventListener('click', function (event) {
    try {
      var target = event.target;
      if (!target || typeof target.closest !== 'function') return;
      var link = target.closest('a[href]');
      if (!link || link.hasAttribute('download')) return;
      var linkTarget = link.target;
      if (linkTarget && linkTarget !== '_blank' && linkTarget !== '_new' && linkTarget !== '_self') return;
      var destination = externalDestination(link.getAttribute('href'), '');
      // Protocol links go through the bubbling listener, where the page can still cancel them.
      if (!destination || /^(mailto|tel):/i.test(destination)) return;
      event.preventDefault();
      event.stopImmediatePropagation();
      forward(destination);
    } catch (error) {
      // Leave the click to the frame.
    }
  }, true);
})();
