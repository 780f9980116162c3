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
// Which link clicks mean "save this file", how the file is named, and who
// saves it: the native download command, or the webview's own download
// handling for blob and data addresses and when the command is refused.
var DOWNLOADABLE_FILE_EXTENSIONS = {
  documents: ['pdf', 'doc', 'docx', 'xls', 'xlsx', 'ppt', 'pptx', 'txt', 'rtf', 'odt', 'ods', 'odp',
    'pages', 'numbers', 'key', 'epub', 'mobi'],
  archives: ['zip', 'rar', '7z', 'tar', 'gz', 'gzip', 'bz2', 'xz', 'lzma', 'deb', 'rpm', 'pkg', 'msi',
    'exe', 'dmg', 'apk', 'ipa'],
  data: ['csv', 'sql', 'db', 'sqlite'],
  scripts: ['sh', 'bat', 'ps1'],
  fonts: ['ttf', 'otf', 'woff', 'woff2', 'eot'],
  design: ['ai', 'psd', 'sketch', 'fig', 'xd'],
  system: ['iso', 'img', 'bin', 'torrent', 'jar', 'war', 'indd', 'fla', 'swf', 'raw']
};
var ALL_DOWNLOADABLE_EXTENSIONS = [].concat(
  DOWNLOADABLE_FILE_EXTENSIONS.documents,
  DOWNLOADABLE_FILE_EXTENSIONS.archives,
  DOWNLOADABLE_FILE_EXTENSIONS.data,
  DOWNLOADABLE_FILE_EXTENSIONS.scripts,
  DOWNLOADABLE_FILE_EXTENSIONS.fonts,
  DOWNLOADABLE_FILE_EXTENSIONS.design,
  DOWNLOADABLE_FILE_EXTENSIONS.system);
// Images, video and audio open in the app even when a heuristic would call
// them downloads.
var PREVIEWABLE_MEDIA_EXTENSIONS = ['png', 'jpg', 'jpeg', 'gif', 'webp', 'svg', 'bmp', 'tiff', 'tif',
  'avif', 'heic', 'heif', 'mp4', 'webm', 'mov', 'm4v', 'mkv', 'avi', 'ogv', 'mp3', 'wav', 'ogg',
  'flac', 'aac', 'm4a'];
// Broader folders (assets, dist, files, releases) also hold single-page-app
// routes, so only an explicit download folder counts.
var DOWNLOAD_PATH_PATTERNS = ['/download/'];
var DOWNLOAD_QUERY_HINTS = ['download', 'attachment'];

var VELTO_DOWNLOAD_TEXTS = {
  en: {
    errorTitle: 'Download Error',
    errorBody: 'Download failed: ',
    downloadImage: 'Download Image',
    downloadVideo: 'Download Video',
    downloadFile: 'Download File',
    copyAddress: 'Copy Address',
    openInBrowser: 'Open in Browser'
  },
  zh: {
    errorTitle: '\u4e0b\u8f7d\u9519\u8bef',
    errorBody: '\u4e0b\u8f7d\u5931\u8d25: ',
    downloadImage: '\u4e0b\u8f7d\u56fe\u7247',
    downloadVideo: '\u4e0b\u8f7d\u89c6\u9891',
    downloadFile: '\u4e0b\u8f7d\u6587\u4ef6',
    copyAddress: '\u590d\u5236\u5730\u5740',
    openInBrowser: '\u6d4f\u89c8\u5668\u6253\u5f00'
  }
};

function getUserLanguage() {
  return navigator.language || navigator.userLanguage || '';
}

function isChineseLanguage(language) {
  var text = String((language === undefined ? getUserLanguage() : language) || '');
  return text.indexOf('zh') === 0 || /CN|TW|HK/.test(text);
}

function getDownloadTexts() {
  return isChineseLanguage() ? VELTO_DOWNLOAD_TEXTS.zh : VELTO_DOWNLOAD_TEXTS.en;
}

function showDownloadError(filename) {
  var texts = getDownloadTexts();
  var body = texts.errorBody + filename;
  var NotificationClass = window.Notification;
  if (typeof NotificationClass === 'function' && NotificationClass.permission === 'granted') {
    try {
      new NotificationClass(texts.errorTitle, { body: body });
      return;
    } catch (error) {
      // Fall through to the console.
    }
  }
  console.error(body);
}

function getExtension(url) {
  var path;
  try {
    path = new URL(String(url)).pathname.toLowerCase();
  } catch (error) {
    return '';
  }
  var dot = path.lastIndexOf('.');
  return dot === -1 ? '' : path.slice(dot + 1);
}

function isPreviewableMedia(url) {
  return PREVIEWABLE_MEDIA_EXTENSIONS.indexOf(getExtension(url)) !== -1;
}

function isDownloadableFile(url) {
  var extension = getExtension(url);
  if (PREVIEWABLE_MEDIA_EXTENSIONS.indexOf(extension) !== -1) {
    return false;
  }
  var parsed;
  try {
    parsed = new URL(String(url));
  } catch (error) {
    return false;
  }
  for (var i = 0; i < DOWNLOAD_QUERY_HINTS.length; i += 1) {
    if (parsed.searchParams.has(DOWNLOAD_QUERY_HINTS[i])) {
      return true;
    }
  }
  if (ALL_DOWNLOADABLE_EXTENSIONS.indexOf(extension) !== -1) {
    return true;
  }
  var path = parsed.pathname.toLowerCase();
  return DOWNLOAD_PATH_PATTERNS.some(function (pattern) {
    return path.indexOf(pattern) !== -1;
  });
}

// Decoded only when the result is safe as a file name: an encoded slash,
// a character some systems forbid, or a control character keeps the
// segment as the server wrote it.
function decodeFilenameSegment(segment) {
  var text = String(segment === undefined || segment === null ? '' : segment);
  var decoded;
  try {
    decoded = decodeURIComponent(text);
  } catch (error) {
    return text;
  }
  return /[\\/:*?"<>|\p{Cc}\p{Cf}]/u.test(decoded) ? text : decoded;
}

function getFilenameFromUrl(url) {
  var text = String(url);
  var stamp = new Date().toISOString().replace(/[:.]/g, '-');
  var parsed;
  try {
    parsed = new URL(text);
  } catch (error) {
    return 'image-' + stamp + '.png';
  }
  // The "path" of a data address is its payload, never a name.
  if (parsed.protocol !== 'data:') {
    var path = parsed.pathname;
    var name = decodeFilenameSegment(path.slice(path.lastIndexOf('/') + 1));
    if (name && name.indexOf('.') !== -1) {
      return name;
    }
  }
  if (text.indexOf('data:image/') === 0) {
    var type = text.slice(11);
    var end = type.search(/[;,]/);
    if (end !== -1) {
      type = type.slice(0, end);
    }
    var plus = type.indexOf('+');
    if (plus !== -1) {
      type = type.slice(0, plus);
    }
    if (type === 'jpeg') {
      type = 'jpg';
    }
    return 'image-' + stamp + '.' + type;
  }
  var guesses = [[['jpg', 'jpeg'], '.jpg'], [['png'], '.png'], [['gif'], '.gif'], [['webp'], '.webp'],
    [['svg'], '.svg']];
  for (var i = 0; i < guesses.length; i += 1) {
    var found = guesses[i][0].some(function (needle) { return text.indexOf(needle) !== -1; });
    if (found) {
      return 'image-' + stamp + guesses[i][1];
    }
  }
  return 'image-' + stamp + '.png';
}

function isSpecialDownload(url) {
  var text = String(url);
  return text.indexOf('blob') === 0 || text.indexOf('data') === 0;
}

function isDownloadRequired(url, link) {
  if (link && typeof link.download === 'string' && link.download !== '') {
    return true;
  }
  return isDownloadableFile(url);
}

// Starts a download in the webview itself: a hidden link with a download
// attribute, clicked once.  The window's download handler saves the file.
function triggerNativeDownload(url, filename) {
  var link = document.createElement('a');
  link.href = url;
  link.download = filename || '';
  link.style.display = 'none';
  if (typeof veltoTransientDownloadLinks === 'object' && veltoTransientDownloadLinks) {
    veltoTransientDownloadLinks.add(link);
  }
  (document.body || document.documentElement).appendChild(link);
  link.click();
  link.remove();
}

function veltoErrorText(error) {
  if (typeof error === 'string') {
    return error;
  }
  if (error && typeof error.message === 'string') {
    return error.message;
  }
  return String(error);
}

function isSameOriginAddress(url) {
  try {
    return new URL(String(url), location.href).origin === location.origin;
  } catch (error) {
    return false;
  }
}

// The page bridge as the document-ready setup found it; until then (and for
// callers outside the setup) the bridge is looked up when needed.
var veltoDownloadContext = null;

function setupDownloadHelpers(ctx) {
  veltoDownloadContext = ctx || null;
}

function invokeDownloadCommand(command, args) {
  var ctx = veltoDownloadContext;
  if (ctx && typeof ctx.invoke === 'function') {
    return ctx.invoke(command, args);
  }
  var shell = window.__SHELL__;
  return shell.core.invoke(command, args);
}

function downloadFile(url, filename) {
  if (window.veltoNativeDownloads === true && (isSpecialDownload(url) || isSameOriginAddress(url))) {
    triggerNativeDownload(url, filename);
    return Promise.resolve();
  }
  var sent;
  try {
    sent = Promise.resolve(invokeDownloadCommand('download_file', {
      params: {
        url: String(url),
        filename: String(filename === undefined || filename === null ? '' : filename),
        language: getUserLanguage(),
        user_agent: navigator.userAgent,
        page_url: location.href
      }
    }));
  } catch (error) {
    sent = Promise.reject(error);
  }
  return sent.then(function () {}, function (error) {
    if (/^(?:Command )?download_file not allowed\b/.test(veltoErrorText(error))) {
      // This window may not use the command; the webview saves it instead.
      triggerNativeDownload(url, filename);
      return;
    }
    console.error('Failed to download file:', filename, error);
    showDownloadError(filename);
  });
}

// ---- the page context menu ----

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

function routeFrameLink(source, url, activationTaken) {
  try {
    // A frame removed since it sent the link no longer counts.
    if (!isDescendantFrameOf(source, window, 0)) return;
    var parsed = new URL(url);
    if (VELTO_EXTERNAL_SCHEMES.indexOf(parsed.protocol) < 0) return;
    if (veltoFrameLinkOpener) {
      veltoFrameLinkOpener(parsed.href, activationTaken);
    } else if (activationTaken || takeFrameLinkActivation()) {
      veltoFrameLinkQueue.push({ source: source, url: url });
    }
  } catch (error) {
    console.error('[Velto] Failed to route frame link:', error);
  }
}

// A frame hands the system a link only right after the user acted: a user
// activation in a frame also activates this window, where the frame cannot
// fake it, and one activation lets at most one link through.  Once a link
// went through, the next waits until that activation has ended or the user
// acts in this window itself.
var veltoFrameLinkActivationSpent = false;

function takeFrameLinkActivation() {
  var activation = navigator.userActivation;
  if (!activation || !activation.isActive) {
    veltoFrameLinkActivationSpent = false;
    return false;
  }
  if (veltoFrameLinkActivationSpent) return false;
  veltoFrameLinkActivationSpent = true;
  return true;
}

function renewFrameLinkActivation(event) {
  if (event.isTrusted) veltoFrameLinkActivationSpent = false;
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
  routeFrameLink(event.source, data.url, false);
}

function installFrameLinkReceiver() {
  window.addEventListener('message', handleFrameLinkMessage, false);
  window.addEventListener('pointerdown', renewFrameLinkActivation, true);
  window.addEventListener('keydown', renewFrameLinkActivation, true);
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
  veltoFrameLinkOpener = function (url, activationTaken) {
    // A subframe may only ever open foreign destinations in the system.
    if (ctx.forceInternalNavigation) return;
    if (ctx.isInternalUrl(url)) return;
    if (typeof window.isAuthLink === 'function' && window.isAuthLink(url)) return;
    if (!activationTaken && !takeFrameLinkActivation()) return;
    ctx.handleExternalLink(url);
  };
  var queued = veltoFrameLinkQueue.slice();
  veltoFrameLinkQueue.length = 0;
  queued.forEach(function (item) {
    routeFrameLink(item.source, item.url, true);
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
// The page's notification and badging interfaces, replaced at document start
// (synchronously, so a site's feature detection already finds them) with
// objects that raise desktop notifications and drive the launcher badge.
function installNotificationBridge() {
  var shell = window.__SHELL__;
  var core = shell && shell.core;
  if (!core || typeof core.invoke !== 'function') {
    return;
  }
  if (typeof EventTarget !== 'function' || typeof Event !== 'function') {
    return;
  }

  var FOCUS_CLICK_WINDOW_MS = 60000;
  var MAX_LIVE_NOTIFICATIONS = 200;
  var MAX_BADGE_COUNT = 99999;
  var HANDLER_TYPES = ['click', 'close', 'show', 'error'];

  var permission = 'granted';
  var pageManagedBadge = false;
  var automaticBadge = false;
  var live = new Map();
  var notificationSequence = 0;
  var pendingFocusClick = null;
  var interactionSequence = 0;
  // The id and the handler table stay out of sight of the page's own code.
  var hidden = new WeakMap();

  function send(command, args) {
    try {
      return Promise.resolve(args === undefined ? core.invoke(command) : core.invoke(command, args));
    } catch (error) {
      return Promise.reject(error);
    }
  }

  function ignore() {}

  // ---- badge ----

  function setBadgeCount(count) {
    pageManagedBadge = true;
    automaticBadge = false;
    send('set_dock_badge', { count: count }).catch(ignore);
  }

  function setBadgeLabel(label) {
    pageManagedBadge = true;
    automaticBadge = false;
    send('set_dock_badge_label', { label: label }).catch(ignore);
  }

  function clearBadge() {
    send('clear_dock_badge').catch(ignore);
  }

  function incrementAutomaticBadge() {
    if (pageManagedBadge) {
      return;
    }
    automaticBadge = true;
    send('increment_dock_badge').catch(ignore);
  }

  function setAppBadge(count) {
    if (count === undefined) {
      setBadgeLabel('\u2022');
      return Promise.resolve();
    }
    if (typeof count !== 'number' || !isFinite(count)) {
      return Promise.reject(new TypeError('Badge count must be a finite number.'));
    }
    var whole = Math.floor(count);
    if (whole <= 0) {
      pageManagedBadge = false;
      automaticBadge = false;
      clearBadge();
    } else {
      setBadgeCount(Math.min(whole, MAX_BADGE_COUNT));
    }
    return Promise.resolve();
  }

  function clearAppBadge() {
    pageManagedBadge = false;
    automaticBadge = false;
    clearBadge();
    return Promise.resolve();
  }

  // ---- clicks and interactions ----

  function routeClick(id) {
    var notification = live.get(id);
    if (!notification) {
      return;
    }
    pendingFocusClick = null;
    notification.dispatchEvent(new Event('click', { cancelable: true }));
  }

  function noteInteraction() {
    interactionSequence += 1;
    pendingFocusClick = null;
    if (!pageManagedBadge && automaticBadge) {
      automaticBadge = false;
      clearBadge();
    }
  }

  // Desktops that do not report notification clicks: a return to this window
  // soon after a background notification is taken as a click on it, provided
  // the user did nothing in the page in between.
  window.addEventListener('focus', function () {
    interactionSequence += 1;
    var pending = pendingFocusClick;
    pendingFocusClick = null;
    if (pending && Date.now() - pending.time <= FOCUS_CLICK_WINDOW_MS) {
      routeClick(pending.id);
    }
  });
  document.addEventListener('click', noteInteraction, true);
  document.addEventListener('keydown', noteInteraction, true);

  // ---- the notification class ----

  var Base = EventTarget;
  try {
    new EventTarget();
  } catch (error) {
    // Older engines cannot construct an EventTarget directly; a document
    // fragment re-parented to the class still carries real event machinery.
    Base = function () {
      var fragment = document.createDocumentFragment();
      Object.setPrototypeOf(fragment, new.target.prototype);
      return fragment;
    };
    Base.prototype = Object.create(DocumentFragment.prototype);
  }

  function option(options, name, fallback) {
    var value = options[name];
    return value === undefined || value === null ? fallback : value;
  }

  function iconAddress(icon) {
    if (icon === undefined || icon === null || icon === '') {
      return '';
    }
    var text = String(icon);
    if (text.charAt(0) === '/') {
      // A protocol-relative address names its own host; only a path gets
      // the page's origin.
      return text.charAt(1) === '/' ? location.protocol + text : location.origin + text;
    }
    return text;
  }

  function forget(notification) {
    var id = hidden.get(notification).id;
    if (live.get(id) === notification) {
      live.delete(id);
    }
    if (pendingFocusClick && pendingFocusClick.id === id) {
      pendingFocusClick = null;
    }
  }

  function withdraw(id) {
    send('close_notification', { id: id }).catch(function (error) {
      console.warn('[Velto] Failed to withdraw notification:', error);
    });
  }

  function isLive(notification) {
    return live.get(hidden.get(notification).id) === notification;
  }

  function closeNotification(notification) {
    if (!isLive(notification)) {
      return;
    }
    var id = hidden.get(notification).id;
    forget(notification);
    withdraw(id);
    // Never synchronously: a close handler that raises a new notification
    // with the same tag must not run inside the constructor replacing it.
    setTimeout(function () {
      notification.dispatchEvent(new Event('close'));
    }, 0);
  }

  class VeltoNotification extends Base {
    constructor(title, options) {
      super();
      var opts = options !== null && (typeof options === 'object' || typeof options === 'function') ? options : {};
      notificationSequence += 1;
      var id = 'velto-' + notificationSequence + '-' + Math.random().toString(36).slice(2, 10);
      var tag = option(opts, 'tag', '');
      hidden.set(this, { id: id, tag: tag, handlers: {} });

      this.title = title === undefined ? '' : String(title);
      this.body = option(opts, 'body', '');
      this.tag = tag;
      this.data = option(opts, 'data', null);
      this.dir = option(opts, 'dir', 'auto');
      this.lang = option(opts, 'lang', '');
      this.silent = option(opts, 'silent', false);
      this.requireInteraction = option(opts, 'requireInteraction', false);
      this.timestamp = option(opts, 'timestamp', Date.now());
      this.icon = iconAddress(opts.icon);

      var self = this;
      if (tag !== '') {
        Array.from(live.values()).forEach(function (other) {
          if (hidden.get(other).tag === tag) {
            closeNotification(other);
          }
        });
      }
      live.set(id, this);
      while (live.size > MAX_LIVE_NOTIFICATIONS) {
        closeNotification(live.values().next().value);
      }

      var raisedInBackground = typeof document.hasFocus === 'function' ? !document.hasFocus() : true;
      var raisedAt = Date.now();
      var interactionAtRaise = interactionSequence;
      var sequenceAtRaise = notificationSequence;
      // Cleared now rather than when the reply arrives: replies and native
      // deliveries may complete in any order.
      pendingFocusClick = null;

      send('send_notification', {
        params: {
          id: id,
          title: this.title,
          body: String(this.body),
          icon: this.icon,
          silent: Boolean(this.silent)
        }
      }).then(function (outcome) {
        if (!isLive(self)) {
          // Closed or replaced before the desktop had it: withdraw it now
          // that there is something to withdraw.
          withdraw(id);
          return;
        }
        var result = outcome && typeof outcome === 'object' ? outcome : {};
        var unread = interactionSequence === interactionAtRaise;
        if (result.suppressed === true) {
          // Another window showed this very message and counted it on the
          // shared badge; reading this page must still clear that count.
          forget(self);
          if (unread && !pageManagedBadge) {
            automaticBadge = true;
          }
          return;
        }
        if (unread && notificationSequence === sequenceAtRaise && raisedInBackground &&
            result.nativeClick !== true) {
          pendingFocusClick = { id: id, time: raisedAt };
        }
        self.dispatchEvent(new Event('show'));
        if (unread) {
          incrementAutomaticBadge();
        }
      }).catch(function () {
        if (isLive(self)) {
          forget(self);
          self.dispatchEvent(new Event('error'));
        }
      });
    }

    close() {
      if (hidden.has(this)) {
        closeNotification(this);
      }
    }

    static get permission() {
      return permission;
    }

    static set permission(value) {
      permission = value;
    }

    static requestPermission(callback) {
      if (typeof callback === 'function') {
        try {
          callback(permission);
        } catch (error) {
          // Report the page's error as uncaught without breaking the promise.
          setTimeout(function () { throw error; }, 0);
        }
      }
      return Promise.resolve(permission);
    }
  }

  HANDLER_TYPES.forEach(function (type) {
    Object.defineProperty(VeltoNotification.prototype, 'on' + type, {
      enumerable: true,
      configurable: true,
      get: function () {
        var record = hidden.get(this);
        return (record && record.handlers[type]) || null;
      },
      set: function (handler) {
        var record = hidden.get(this);
        if (!record) {
          return;
        }
        if (record.handlers[type]) {
          this.removeEventListener(type, record.handlers[type]);
        }
        record.handlers[type] = null;
        if (typeof handler === 'function') {
          record.handlers[type] = handler;
          this.addEventListener(type, handler);
        }
      }
    });
  });

  function define(target, name, value) {
    try {
      Object.defineProperty(target, name, { value: value, configurable: true, writable: true });
    } catch (error) {
      // The engine refused this one; the page keeps its own.
    }
  }

  define(window, 'Notification', VeltoNotification);
  define(window, '__veltoNotificationClick', function (id) {
    routeClick(String(id));
  });
  define(navigator, 'setAppBadge', setAppBadge);
  define(navigator, 'clearAppBadge', clearAppBadge);
}

if (veltoEventScriptFirstRun) {
  installNotificationBridge();
}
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
