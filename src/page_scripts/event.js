// Event script: keys, zoom, clipboard, link and popup routing, downloads, the
// page context menu and the notification bridge of the top-level document.
//
// Only `var` and function declarations at top level: a second run of this
// script in the same document must not throw on redeclaration, and every
// listener below is installed once.  Code that runs at document start tests
// `veltoEventScriptFirstRun`; the document-ready installers run only then.
//
// Sections follow the order in which the document-ready setup runs them.  Each
// section defines its functions and, where it has listeners, one installer
// that the setup at the end calls with the shared context `ctx`:
//   ctx.shell, ctx.invoke(cmd, args), ctx.currentWindow,
//   ctx.forceInternalNavigation, ctx.isInternalUrl(url),
//   ctx.handleExternalLink(url), ctx.keptOpen (the page's own window.open)

// ==== platform and page bridge ====

var veltoEventScriptFirstRun = !window.__VELTO_EVENT_SCRIPT__;

// Transient links that the download helpers click to start a webview
// download; the link router leaves them alone.
var veltoTransientDownloadLinks = window.veltoTransientDownloadLinks ||
  (typeof WeakSet === 'function' ? new WeakSet() : null);

function getDesktopPlatform() {
  try {
    var nav = window.navigator || {};
    if (nav.userAgentData && nav.userAgentData.platform) return String(nav.userAgentData.platform);
    if (nav.platform) return String(nav.platform);
    return String(nav.userAgent || '');
  } catch (error) {
    return '';
  }
}

function isMacDesktop() {
  return /mac/i.test(getDesktopPlatform());
}

function isNonMacDesktop() {
  return /win|linux/i.test(getDesktopPlatform());
}

// A window whose page runs up to the top edge: it needs a drag strip.
function hasImmersiveHeader(config) {
  var c = config === undefined ? window.veltoConfig : config;
  if (!c || typeof c !== 'object') c = {};
  return isMacDesktop() ? c.hide_title_bar === true : c.hide_window_decorations === true;
}

function veltoShellInvoke() {
  try {
    if (typeof __SHELL__ !== 'undefined' && __SHELL__ && __SHELL__.core &&
        typeof __SHELL__.core.invoke === 'function') {
      return function (cmd, args) { return __SHELL__.core.invoke(cmd, args); };
    }
  } catch (error) {
    // No bridge in this document.
  }
  return null;
}

function veltoCurrentWindow() {
  try {
    if (typeof __SHELL__ !== 'undefined' && __SHELL__ && __SHELL__.window &&
        typeof __SHELL__.window.getCurrentWindow === 'function') {
      return __SHELL__.window.getCurrentWindow() || null;
    }
  } catch (error) {
    // No bridge in this document.
  }
  return null;
}

// Sends a command; a missing bridge or a synchronous throw becomes a rejection.
function veltoSend(cmd, args) {
  var invoke = veltoShellInvoke();
  if (!invoke) return Promise.reject(new Error('page bridge unavailable'));
  try {
    return Promise.resolve(invoke(cmd, args));
  } catch (error) {
    return Promise.reject(error);
  }
}

// ==== drag strip ====

function startWindowDrag(handle) {
  try {
    if (!handle || typeof handle.startDragging !== 'function') return;
    var pending = handle.startDragging();
    if (pending && typeof pending.catch === 'function') pending.catch(function () {});
  } catch (error) {
    // The window stays where it is.
  }
}

function setupDragStrip(ctx) {
  if (!document.body) return;
  var strip = document.getElementById('velto-top-dom');
  if (!strip && hasImmersiveHeader()) {
    strip = document.createElement('div');
    strip.id = 'velto-top-dom';
    document.body.appendChild(strip);
  }
  if (!strip) return;
  strip.addEventListener('touchstart', function () {
    startWindowDrag(ctx.currentWindow);
  });
  strip.addEventListener('mousedown', function (event) {
    event.preventDefault();
    // The second press of a double click must not start a second move.
    if (event.buttons === 1 && event.detail !== 2) startWindowDrag(ctx.currentWindow);
  });
  strip.addEventListener('dblclick', function () {
    toggleNativeFullscreen(ctx.currentWindow);
  });
}

// ==== navigation, zoom and fullscreen keys ====

function fallbackNavigate(action) {
  if (action === 'reload') window.location.reload();
  else if (action === 'back') window.history.back();
  else if (action === 'forward') window.history.forward();
}

function nativeNavigate(action) {
  if (!veltoShellInvoke()) {
    fallbackNavigate(action);
    return;
  }
  veltoSend('webview_navigate', { action: action }).catch(function () {
    fallbackNavigate(action);
  });
}

function normalizeZoomPercent(value) {
  var percent = parseFloat(String(value));
  return Number.isFinite(percent) ? percent : 100;
}

function readStoredZoom() {
  try {
    return window.localStorage.getItem('htmlZoom');
  } catch (error) {
    return null;
  }
}

function storeZoom(text) {
  try {
    window.localStorage.setItem('htmlZoom', text);
  } catch (error) {
    // Storage refused: the zoom still applies to this page.
  }
}

function applyNativeZoom(percent) {
  if (!veltoShellInvoke()) return;
  veltoSend('set_zoom', { percent: percent }).catch(function () {});
}

function setZoom(zoom) {
  var percent = normalizeZoomPercent(zoom);
  applyNativeZoom(percent);
  storeZoom(percent + '%');
}

function zoomIn() {
  setZoom(Math.min(normalizeZoomPercent(readStoredZoom() || '100%') + 10, 200));
}

function zoomOut() {
  setZoom(Math.max(normalizeZoomPercent(readStoredZoom() || '100%') - 10, 30));
}

function setDefaultZoom() {
  try {
    var stored = readStoredZoom();
    if (stored) {
      setZoom(stored);
      return;
    }
    var config = window.veltoConfig || {};
    if (config.zoom !== undefined && config.zoom !== null && config.zoom !== 100) {
      setZoom(config.zoom + '%');
      return;
    }
    // The webview keeps its zoom across navigations, so a site without a
    // remembered zoom must be reset, or it inherits the previous site's.
    applyNativeZoom(100);
  } catch (error) {
    console.log('[Velto] Failed to apply default zoom:', error);
  }
}

var handleShortcut = (function () {
  var shortcuts = {
    '[': function () { nativeNavigate('back'); },
    ']': function () { nativeNavigate('forward'); },
    '-': function () { zoomOut(); },
    '=': function () { zoomIn(); },
    '+': function () { zoomIn(); },
    '0': function () { setZoom('100%'); },
    'r': function () { nativeNavigate('reload'); },
    'ArrowUp': function () { window.scrollTo(0, 0); },
    'ArrowDown': function () { window.scrollTo(0, document.body ? document.body.scrollHeight : 0); }
  };
  return function handleShortcut(event) {
    var key = event.key;
    if (!Object.prototype.hasOwnProperty.call(shortcuts, key)) return;
    event.preventDefault();
    shortcuts[key]();
  };
})();

function handleWebShortcut(event) {
  if (isNonMacDesktop() && event.ctrlKey) {
    handleShortcut(event);
    return;
  }
  if (isMacDesktop() && event.metaKey && (event.key === 'ArrowUp' || event.key === 'ArrowDown')) {
    handleShortcut(event);
  }
}

async function toggleNativeFullscreen(handle) {
  try {
    var isFullscreen = await handle.isFullscreen();
    var element = document.fullscreenElement || document.webkitFullscreenElement || null;
    if (element && typeof document.exitFullscreen === 'function') {
      await document.exitFullscreen();
      return;
    }
    await handle.setFullscreen(!isFullscreen);
  } catch (error) {
    console.warn('[Velto] Failed to toggle native fullscreen:', error);
  }
}

function handleWindowFullscreenShortcut(event) {
  if (!event.isTrusted || event.repeat || event.key !== 'F11' || !isNonMacDesktop()) return;
  var handle = veltoCurrentWindow();
  if (!handle) return;
  event.preventDefault();
  event.stopImmediatePropagation();
  toggleNativeFullscreen(handle);
}

function setupKeyShortcuts(ctx) {
  var config = window.veltoConfig || {};
  if (config.disabled_web_shortcuts === true) return;
  document.addEventListener('keydown', handleWindowFullscreenShortcut, true);
  document.addEventListener('keyup', handleWebShortcut, false);
}

// ==== clipboard ====

var NON_TEXT_INPUT_TYPES = ['button', 'checkbox', 'color', 'file', 'hidden', 'image', 'radio', 'range', 'reset', 'submit'];

// A key release the window never saw (the user switched away mid-press) must
// not let a much later release of a plain "v" paste.
var CLIPBOARD_PASTE_FALLBACK_TTL_MS = 5000;

var veltoPasteFallbackTarget = null;
var veltoPasteFallbackArmedAt = 0;
var veltoPasteAsPlainTextActive = false;

function veltoTagName(element) {
  return element && typeof element.tagName === 'string' ? element.tagName.toUpperCase() : '';
}

function isTextInputElement(element) {
  if (veltoTagName(element) !== 'INPUT') return false;
  var type = String(element.type || 'text').toLowerCase();
  return NON_TEXT_INPUT_TYPES.indexOf(type) < 0;
}

function isEditableElement(element) {
  if (!element) return false;
  var tag = veltoTagName(element);
  return tag === 'INPUT' || tag === 'TEXTAREA' || element.isContentEditable === true;
}

function hasSelectedText() {
  try {
    var selection = window.getSelection ? window.getSelection() : null;
    return !!selection && String(selection).length > 0;
  } catch (error) {
    return false;
  }
}

function canPasteIntoEditableElement(element) {
  if (!element) return false;
  if (isTextInputElement(element) || veltoTagName(element) === 'TEXTAREA') {
    return !element.disabled && !element.readOnly;
  }
  return element.isContentEditable === true;
}

function selectEditableElement(element) {
  try {
    if (typeof element.select === 'function') {
      element.select();
      return true;
    }
    if (element.isContentEditable === true) {
      var selection = window.getSelection ? window.getSelection() : null;
      if (!selection) return false;
      var range = document.createRange();
      range.selectNodeContents(element);
      selection.removeAllRanges();
      selection.addRange(range);
      return true;
    }
  } catch (error) {
    // Nothing selected.
  }
  return false;
}

function insertTextIntoEditableElement(element, text) {
  if (!text) return false;
  try {
    if (document.execCommand('insertText', false, text)) return true;
  } catch (error) {
    // Fall through to range replacement.
  }
  try {
    var rangeCapable = (isTextInputElement(element) || veltoTagName(element) === 'TEXTAREA') &&
      typeof element.setRangeText === 'function';
    if (!rangeCapable) return false;
    var value = String(element.value || '');
    var start = typeof element.selectionStart === 'number' ? element.selectionStart : value.length;
    var end = typeof element.selectionEnd === 'number' ? element.selectionEnd : start;
    element.setRangeText(text, start, end, 'end');
    element.dispatchEvent(new Event('input', { bubbles: true }));
    return true;
  } catch (error) {
    return false;
  }
}

function pasteClipboardText(element) {
  try {
    if (!navigator.clipboard || typeof navigator.clipboard.readText !== 'function') return Promise.resolve(false);
    return navigator.clipboard.readText().then(function (text) {
      return insertTextIntoEditableElement(element, text);
    }).catch(function () {
      return false;
    });
  } catch (error) {
    return Promise.resolve(false);
  }
}

function disarmPasteFallback() {
  veltoPasteFallbackTarget = null;
  veltoPasteFallbackArmedAt = 0;
}

function handleClipboardShortcut(event) {
  if (!event.isTrusted || !isNonMacDesktop()) return;
  if (!event.ctrlKey || event.metaKey || event.altKey || event.shiftKey) return;
  var key = String(event.key || '').toLowerCase();
  var element = document.activeElement;
  if (key === 'c') {
    if (isEditableElement(element) || hasSelectedText()) {
      event.preventDefault();
      document.execCommand('copy');
    }
  } else if (key === 'x') {
    if (isEditableElement(element)) {
      event.preventDefault();
      document.execCommand('cut');
    }
  } else if (key === 'v') {
    if (!canPasteIntoEditableElement(element)) return;
    // Only a first press arms: after a native paste disarmed the fallback, an
    // auto-repeat arming anew would make the release paste a second time.
    if (!event.repeat) {
      veltoPasteFallbackTarget = element;
      veltoPasteFallbackArmedAt = Date.now();
    } else if (veltoPasteFallbackTarget === element) {
      veltoPasteFallbackArmedAt = Date.now();
    }
    // The webview's own paste (images, files, rich text) runs first.
  } else if (key === 'a') {
    if (isEditableElement(element) && selectEditableElement(element)) event.preventDefault();
  }
}

function handleClipboardPasteFallback(event) {
  if (!event.isTrusted || !isNonMacDesktop()) return;
  if (String(event.key || '').toLowerCase() !== 'v') return;
  var target = veltoPasteFallbackTarget;
  var armedAt = veltoPasteFallbackArmedAt;
  disarmPasteFallback();
  if (!target) return;
  if (Date.now() - armedAt > CLIPBOARD_PASTE_FALLBACK_TTL_MS) return;
  if (document.activeElement !== target) return;
  if (!canPasteIntoEditableElement(target)) return;
  pasteClipboardText(target);
}

function handlePaste(event) {
  // A native paste happened: the key release must not paste again.
  disarmPasteFallback();
  if (!veltoPasteAsPlainTextActive) return;
  event.preventDefault();
  event.stopImmediatePropagation();
  var text = '';
  try {
    text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
  } catch (error) {
    text = '';
  }
  if (text) document.execCommand('insertText', false, text);
}

function triggerPasteAsPlainText() {
  veltoPasteAsPlainTextActive = true;
  try {
    document.execCommand('paste');
  } catch (error) {
    // Nothing pasted.
  }
  setTimeout(function () {
    veltoPasteAsPlainTextActive = false;
  }, 100);
}

function setupClipboard(ctx) {
  document.addEventListener('keydown', handleClipboardShortcut, true);
  document.addEventListener('keyup', handleClipboardPasteFallback, true);
  document.addEventListener('paste', handlePaste, true);
}

// ==== downloads and the page context menu ====
// (filled in by the downloads work: defines isDownloadableFile, downloadFile,
// getFilenameFromUrl, isPreviewableMedia, and the installers
// setupDownloadHelpers(ctx) and setupPageContextMenu(ctx))
// ==== end downloads ====

// ==== link routing ====

var VELTO_AUTH_POPUP_FEATURES = 'width=1200,height=800,scrollbars=yes,resizable=yes';

// Schemes the system may be asked to open.  Anything else (file:, custom
// application schemes) would let a page start arbitrary local handlers.
var VELTO_EXTERNAL_SCHEMES = ['http:', 'https:', 'mailto:', 'tel:'];

function normalizeAnchorHref(raw) {
  return typeof raw === 'string' ? raw.trim() : '';
}

function shouldBypassVeltoLinkHandling(raw) {
  var text = normalizeAnchorHref(raw).toLowerCase();
  if (!text) return false;
  return text.indexOf('javascript:') === 0 || text.charAt(0) === '#';
}

function shouldNavigateAuthInCurrentWindow() {
  return /mac|linux/i.test(getDesktopPlatform());
}

function canNavigateAuthUrl(url) {
  var text = normalizeAnchorHref(typeof url === 'string' ? url : (url === undefined || url === null ? '' : String(url)));
  text = text.toLowerCase();
  return text !== '' && text !== 'about:blank';
}

function isAppleAuthPopup(url, name) {
  if (name === 'AppleAuthentication') return true;
  try {
    return new URL(url, window.location.href).hostname.toLowerCase() === 'appleid.apple.com';
  } catch (error) {
    return false;
  }
}

function navigateInCurrentWindow(url) {
  window.location.href = url;
  return window;
}

function veltoCallKeptOpen(keptOpen, url, name, features) {
  var open = typeof keptOpen === 'function' ? keptOpen : null;
  if (!open) return null;
  return open.call(window, url, name, features);
}

function openAuthNavigation(keptOpen, url, name, features) {
  if (isAppleAuthPopup(url, name)) {
    var applePopup = veltoCallKeptOpen(keptOpen, url, name, features);
    if (applePopup) return applePopup;
  }
  if (shouldNavigateAuthInCurrentWindow() && canNavigateAuthUrl(url)) return navigateInCurrentWindow(url);
  var popup = veltoCallKeptOpen(keptOpen, url, name, features);
  if (popup) return popup;
  // Navigating the app to an empty or blank address would only blank it.
  if (!canNavigateAuthUrl(url)) return null;
  return navigateInCurrentWindow(url);
}

function createExternalOpener(invoke) {
  return function handleExternalLink(url) {
    var text = String(url);
    var scheme = '';
    try {
      scheme = new URL(text).protocol;
    } catch (error) {
      scheme = '';
    }
    if (/^(blob|data)/i.test(text) || VELTO_EXTERNAL_SCHEMES.indexOf(scheme) < 0) {
      console.warn('Cannot open special URL with shell:', text);
      return;
    }
    try {
      Promise.resolve(invoke('plugin:shell|open', { path: text })).catch(function (error) {
        console.error('Failed to open URL with shell:', text, error);
      });
    } catch (error) {
      console.error('Failed to open URL with shell:', text, error);
    }
  };
}

function veltoIsDownloadRequired(url, link) {
  if (typeof isDownloadRequired === 'function') return isDownloadRequired(url, link);
  if (typeof link.download === 'string' && link.download !== '') return true;
  return typeof isDownloadableFile === 'function' && isDownloadableFile(url);
}

function routeLinkClick(event, ctx) {
  var target = event.target;
  if (!target || typeof target.closest !== 'function') return;
  var link = target.closest('a');
  if (!link) return;
  if (veltoTransientDownloadLinks && veltoTransientDownloadLinks.has(link)) return;
  var href = link.href;
  if (typeof href !== 'string' || !href) return;
  if (shouldBypassVeltoLinkHandling(link.getAttribute('href'))) return;
  var url;
  try {
    url = new URL(href);
  } catch (error) {
    return;
  }
  if (url.protocol === 'mailto:' || url.protocol === 'tel:') return;
  var absolute = url.href;
  var filename = typeof link.download === 'string' && link.download
    ? link.download
    : (typeof getFilenameFromUrl === 'function' ? getFilenameFromUrl(absolute) : '');
  var config = window.veltoConfig || {};
  var newWindow = config.new_window === true;
  var linkTarget = typeof link.target === 'string' ? link.target : '';

  function take() {
    event.preventDefault();
    event.stopImmediatePropagation();
  }

  if (typeof window.isAuthLink === 'function' && window.isAuthLink(absolute)) {
    console.log('[Velto] Handling OAuth navigation in-app:', absolute);
    take();
    if (newWindow) openAuthNavigation(ctx.keptOpen, absolute, '_blank', VELTO_AUTH_POPUP_FEATURES);
    else navigateInCurrentWindow(absolute);
    return;
  }

  if (linkTarget === '_blank') {
    if (ctx.forceInternalNavigation) {
      take();
      navigateInCurrentWindow(absolute);
    } else if (ctx.isInternalUrl(absolute)) {
      // Single-page apps often mark in-app links "_blank" and route the click
      // themselves: leave the click to the page, in place unless new windows are wanted.
      if (!newWindow) link.target = '_self';
    } else {
      take();
      ctx.handleExternalLink(absolute);
    }
    return;
  }

  if (linkTarget === '_new') {
    if (ctx.forceInternalNavigation) {
      take();
      navigateInCurrentWindow(absolute);
    } else {
      event.preventDefault();
      ctx.handleExternalLink(absolute);
    }
    return;
  }

  if (typeof downloadFile === 'function' && veltoIsDownloadRequired(absolute, link)) {
    // The webview's own download handling saves blob and data URLs.
    if (/^(blob|data)/i.test(absolute)) return;
    take();
    var pending = downloadFile(absolute, filename);
    if (pending && typeof pending.catch === 'function') pending.catch(function () {});
    return;
  }

  if (!linkTarget || linkTarget === '_self') {
    // Images and videos on foreign media hosts open in the app.
    if (typeof isPreviewableMedia === 'function' && isPreviewableMedia(absolute)) return;
    if (ctx.isInternalUrl(absolute)) return;
    if (ctx.forceInternalNavigation) return;
    take();
    ctx.handleExternalLink(absolute);
  }
  // Other targets (_top, _parent, frame names) are the page's business.
}

function setupLinkRouting(ctx) {
  window.addEventListener('click', function (event) {
    if (typeof handleProtocolLinkClick === 'function') handleProtocolLinkClick(event, ctx.handleExternalLink);
  }, false);
  document.addEventListener('click', function (event) {
    try {
      routeLinkClick(event, ctx);
    } catch (error) {
      // The click proceeds as if the router were absent.
    }
  }, true);
}

// ==== popups and frame links ====

var veltoFrameLinkQueue = window.veltoFrameLinkQueue || [];
var veltoFrameLinkOpener = window.veltoFrameLinkOpener || null;

function isDescendantFrameOf(source, root, depth) {
  if (depth > 64) return false;
  var frames = root.frames;
  for (var i = 0; i < frames.length; i++) {
    var frame = frames[i];
    if (frame === source) return true;
    if (isDescendantFrameOf(source, frame, depth + 1)) return true;
  }
  return false;
}

function routeFrameLink(source, url) {
  try {
    // A frame removed since it sent the link no longer counts.
    if (!isDescendantFrameOf(source, window, 0)) return;
    var parsed = new URL(url);
    if (VELTO_EXTERNAL_SCHEMES.indexOf(parsed.protocol) < 0) return;
    if (veltoFrameLinkOpener) veltoFrameLinkOpener(parsed.href);
    else veltoFrameLinkQueue.push({ source: source, url: url });
  } catch (error) {
    console.error('[Velto] Failed to route frame link:', error);
  }
}

function handleFrameLinkMessage(event) {
  var data = event.data;
  try {
    if (!data || typeof data !== 'object' || data.type !== 'velto:frame-external-link') return;
    if (typeof data.url !== 'string') return;
  } catch (error) {
    return;
  }
  if (!event.source || event.source === window) return;
  routeFrameLink(event.source, data.url);
}

function installFrameLinkReceiver() {
  window.addEventListener('message', handleFrameLinkMessage, false);
  window.addEventListener('pagehide', function () {
    veltoFrameLinkQueue.length = 0;
  }, false);
}

function createReplacementOpen(ctx) {
  var keptOpen = ctx.keptOpen;
  function kept(url, name, features) {
    return veltoCallKeptOpen(keptOpen, url, name, features);
  }
  return function (url, name, features) {
    if (typeof normalizePopupUrl === 'function') url = normalizePopupUrl(url);
    var text = typeof url === 'string' ? url.trim() : '';
    // A two-stage popup (opened blank, given an address later) needs its own
    // handle; handing back the main window would navigate the app away.
    if (/^about:blank(?:[?#]|$)/i.test(text)) return kept(url, name, features);
    if (text.charAt(0) === '#') {
      var fragment;
      try {
        fragment = new URL(text, window.location.href).href;
      } catch (error) {
        return kept(url, name, features);
      }
      return navigateInCurrentWindow(fragment);
    }
    if (shouldBypassVeltoLinkHandling(url)) return kept(url, name, features);
    var base = window.location.origin + window.location.pathname;
    if (typeof window.isAuthPopup === 'function' && window.isAuthPopup(url, name)) {
      var authUrl = url;
      try {
        authUrl = new URL(url, base).href;
      } catch (error) {
        authUrl = url;
      }
      return openAuthNavigation(keptOpen, authUrl, name, features);
    }
    var resolved;
    try {
      resolved = new URL(url, base).href;
    } catch (error) {
      return kept(url, name, features);
    }
    if (!ctx.isInternalUrl(resolved)) {
      if (ctx.forceInternalNavigation) return kept(resolved, name, features);
      ctx.handleExternalLink(resolved);
      return null;
    }
    var config = window.veltoConfig || {};
    // A popup without new windows would go to the system browser and strand
    // sign-in callbacks there: navigate the app instead.
    if (config.new_window !== true) return navigateInCurrentWindow(resolved);
    return kept(resolved, name, features);
  };
}

function setupPopupsAndFrameLinks(ctx) {
  window.open = createReplacementOpen(ctx);
  veltoFrameLinkOpener = function (url) {
    // A subframe may only ever open foreign destinations in the system.
    if (ctx.forceInternalNavigation) return;
    if (ctx.isInternalUrl(url)) return;
    if (typeof window.isAuthLink === 'function' && window.isAuthLink(url)) return;
    ctx.handleExternalLink(url);
  };
  var queued = veltoFrameLinkQueue.slice();
  veltoFrameLinkQueue.length = 0;
  queued.forEach(function (item) {
    routeFrameLink(item.source, item.url);
  });
}

// ==== input-method Enter guard ====

// The Enter that confirms an input-method candidate arrives after the
// composition has ended, marked with key code 229; the page's own Enter
// handlers (send, submit) must not see it, while the input method still commits.
function handleImeEnterGuard(event) {
  if ((event.key === 'Enter' && event.keyCode === 229) || event.key === 'Process') {
    event.stopPropagation();
  }
}

function setupImeEnterGuard(ctx) {
  document.addEventListener('keydown', handleImeEnterGuard, true);
}

// ==== notifications and badge ====
// (filled in by the notification work)
// ==== end notifications ====

// ==== document-ready setup ====

function veltoEventSetup() {
  var invoke = veltoShellInvoke();
  // Without the page bridge nothing below can act; native handlers still apply.
  if (!invoke) return;
  var config = window.veltoConfig || {};
  var matcher = typeof createInternalUrlMatcher === 'function'
    ? createInternalUrlMatcher(config.internal_url_regex)
    : function () { return false; };
  var ctx = {
    shell: __SHELL__,
    invoke: invoke,
    currentWindow: veltoCurrentWindow(),
    forceInternalNavigation: config.force_internal_navigation === true,
    isInternalUrl: function (url) { return matcher(url, window.location.href); },
    handleExternalLink: createExternalOpener(invoke),
    keptOpen: window.open
  };
  var steps = [
    setupDragStrip,
    setupKeyShortcuts,
    setupClipboard,
    function (c) { if (typeof setupDownloadHelpers === 'function') setupDownloadHelpers(c); },
    setupLinkRouting,
    setupPopupsAndFrameLinks,
    function () { setDefaultZoom(); },
    setupImeEnterGuard,
    function (c) { if (typeof setupPageContextMenu === 'function') setupPageContextMenu(c); }
  ];
  steps.forEach(function (step) {
    try {
      step(ctx);
    } catch (error) {
      console.error('[Velto] Event script setup step failed:', error);
    }
  });
}

if (veltoEventScriptFirstRun) {
  try {
    Object.defineProperty(window, '__VELTO_EVENT_SCRIPT__', { value: true });
    installFrameLinkReceiver();
    if (document.readyState === 'loading') {
      document.addEventListener('DOMContentLoaded', veltoEventSetup, { once: true });
    } else {
      veltoEventSetup();
    }
  } catch (error) {
    console.error('[Velto] Event script failed to start:', error);
  }
}
