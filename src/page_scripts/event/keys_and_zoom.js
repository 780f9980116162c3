// Navigation, zoom and fullscreen keys, and the zoom the page starts at.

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

