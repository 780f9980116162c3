// Element fullscreen for the top-level document.  A page asking for element
// fullscreen (a video player, say) gets the native window in fullscreen with
// the element laid over the whole viewport; leaving restores the page.
(function () {
  if (window.__VELTO_FULLSCREEN_POLYFILL__) return;
  try {
    Object.defineProperty(window, '__VELTO_FULLSCREEN_POLYFILL__', { value: true });
  } catch (error) {
    return;
  }

  var STYLE_ID = 'velto-fullscreen-style';
  var ACTIVE_CLASS = 'velto-fullscreen-active';
  var ELEMENT_CLASS = 'velto-fullscreen-element';
  var MONITOR_INTERVAL_MS = 500;
  var START_RETRY_MS = 100;
  var SAVED_PROPERTIES = ['position', 'top', 'left', 'width', 'height', 'max-width', 'max-height',
    'margin', 'padding', 'z-index', 'background', 'object-fit'];
  var STYLE_SHEET =
    'body.' + ACTIVE_CLASS + '{overflow:hidden !important}' +
    '.' + ELEMENT_CLASS + '{position:fixed !important;top:0 !important;left:0 !important;' +
    'width:100vw !important;height:100vh !important;max-width:100vw !important;max-height:100vh !important;' +
    'margin:0 !important;padding:0 !important;z-index:2147483647 !important;background:#000 !important;' +
    'object-fit:contain !important}' +
    '.' + ELEMENT_CLASS + ':not(html):not(body) video{width:100% !important;height:100% !important;' +
    'object-fit:contain !important}';

  var handle = null;
  var fullscreenElement = null;
  var savedStyles = null;
  var stayedInPlace = true;
  var formerParent = null;
  var formerNextSibling = null;
  var monitor = null;

  function addStyleSheet() {
    if (document.getElementById(STYLE_ID)) return;
    if (typeof window.__VELTO_INJECT_STYLE__ === 'function') {
      window.__VELTO_INJECT_STYLE__(STYLE_SHEET, STYLE_ID);
      return;
    }
    var style = document.createElement('style');
    style.id = STYLE_ID;
    style.textContent = STYLE_SHEET;
    document.head.appendChild(style);
  }

  function dispatchChange(element) {
    ['fullscreenchange', 'webkitfullscreenchange'].forEach(function (type) {
      document.dispatchEvent(new Event(type, { bubbles: true }));
      if (element) element.dispatchEvent(new Event(type, { bubbles: true }));
    });
  }

  function saveInlineStyles(element) {
    return SAVED_PROPERTIES.map(function (property) {
      return {
        property: property,
        value: element.style.getPropertyValue(property),
        priority: element.style.getPropertyPriority(property)
      };
    });
  }

  function restoreInlineStyles(element, saved) {
    saved.forEach(function (entry) {
      // Only touch what changed: rewriting an unchanged shorthand such as
      // "margin" would wipe longhands the page set one by one.
      if (element.style.getPropertyValue(entry.property) === entry.value &&
          element.style.getPropertyPriority(entry.property) === entry.priority) return;
      if (entry.value === '') element.style.removeProperty(entry.property);
      else element.style.setProperty(entry.property, entry.value, entry.priority);
    });
  }

  // Puts the page back as it was, without touching the native window.
  function restorePage() {
    var element = fullscreenElement;
    if (!element) return null;
    element.classList.remove(ELEMENT_CLASS);
    if (document.body) document.body.classList.remove(ACTIVE_CLASS);
    if (savedStyles) restoreInlineStyles(element, savedStyles);
    if (!stayedInPlace && formerParent && formerParent.isConnected) {
      if (formerNextSibling && formerNextSibling.parentNode === formerParent) {
        formerParent.insertBefore(element, formerNextSibling);
      } else {
        formerParent.appendChild(element);
      }
    }
    fullscreenElement = null;
    savedStyles = null;
    stayedInPlace = true;
    formerParent = null;
    formerNextSibling = null;
    return element;
  }

  function startMonitor() {
    if (monitor !== null) return;
    monitor = setInterval(function () {
      Promise.resolve().then(function () {
        return handle.isFullscreen();
      }).then(function (isFullscreen) {
        // The user left native fullscreen with the window's own controls.
        if (fullscreenElement && !isFullscreen) leave().catch(function () {});
      }).catch(function () {});
    }, MONITOR_INTERVAL_MS);
  }

  function stopMonitor() {
    if (monitor === null) return;
    clearInterval(monitor);
    monitor = null;
  }

  function enter(element) {
    return Promise.resolve().then(function () {
      if (!element || !element.isConnected) throw new TypeError('Element is not in the document');
      return handle.setFullscreen(true);
    }).then(function () {
      // A second element replaces the first, which goes back to its place.
      if (fullscreenElement && fullscreenElement !== element) restorePage();
      if (fullscreenElement !== element) {
        fullscreenElement = element;
        savedStyles = saveInlineStyles(element);
        stayedInPlace = element === document.documentElement || element === document.body ||
          element.parentNode === document.body;
        formerParent = stayedInPlace ? null : element.parentNode;
        formerNextSibling = stayedInPlace ? null : element.nextSibling;
        element.classList.add(ELEMENT_CLASS);
        if (document.body) document.body.classList.add(ACTIVE_CLASS);
        // At the end of the body no ancestor's clipping, transform or stacking can confine it.
        if (!stayedInPlace && document.body) document.body.appendChild(element);
      }
      startMonitor();
      dispatchChange(element);
    });
  }

  function leave() {
    if (!fullscreenElement) return Promise.resolve();
    stopMonitor();
    var element = restorePage();
    return Promise.resolve().then(function () {
      return handle.setFullscreen(false);
    }).then(function () {
      dispatchChange(element);
    });
  }

  function defineMethod(target, name, fn) {
    try {
      Object.defineProperty(target, name, { value: fn, configurable: true, writable: true });
    } catch (error) {
      // Leave the engine's own method in place.
    }
  }

  function defineGetter(target, name, getter) {
    try {
      Object.defineProperty(target, name, { get: getter, configurable: true });
    } catch (error) {
      // Leave the engine's own property in place.
    }
  }

  function install() {
    var request = function () { return enter(this); };
    ['requestFullscreen', 'webkitRequestFullscreen', 'webkitRequestFullScreen'].forEach(function (name) {
      defineMethod(Element.prototype, name, request);
    });
    var exit = function () { return leave(); };
    ['exitFullscreen', 'webkitExitFullscreen', 'webkitCancelFullScreen'].forEach(function (name) {
      defineMethod(document, name, exit);
    });
    ['fullscreenEnabled', 'webkitFullscreenEnabled'].forEach(function (name) {
      defineGetter(document, name, function () { return true; });
    });
    ['fullscreenElement', 'webkitFullscreenElement', 'webkitCurrentFullScreenElement'].forEach(function (name) {
      defineGetter(document, name, function () { return fullscreenElement; });
    });
    document.addEventListener('keydown', function (event) {
      if (event.key === 'Escape' && fullscreenElement) leave().catch(function () {});
    }, true);
  }

  function start() {
    var shellReady = false;
    try {
      shellReady = typeof __SHELL__ !== 'undefined' && !!__SHELL__ && !!__SHELL__.window &&
        typeof __SHELL__.window.getCurrentWindow === 'function';
    } catch (error) {
      shellReady = false;
    }
    if (!shellReady || !document.head) {
      setTimeout(start, START_RETRY_MS);
      return;
    }
    try {
      handle = __SHELL__.window.getCurrentWindow();
    } catch (error) {
      handle = null;
    }
    if (!handle) {
      setTimeout(start, START_RETRY_MS);
      return;
    }
    addStyleSheet();
    install();
  }

  start();
})();
