// Event script: keys, zoom, clipboard, link and popup routing, downloads, the
// page context menu and the notification bridge of the top-level document.
//
// The files of this folder ship as one script, joined in the order the build
// lists them, so they share one top-level scope; this file comes first.
//
// Only `var` and function declarations at top level: a second run of this
// script in the same document must not throw on redeclaration, and every
// listener is installed once.  Code that runs at document start tests
// `veltoEventScriptFirstRun`; the document-ready installers run only then.
//
// The files follow the order in which the document-ready setup (setup.js,
// last) runs them.  Each defines its functions and, where it has listeners,
// one installer that the setup calls with the shared context `ctx`:
//   ctx.shell, ctx.invoke(cmd, args), ctx.currentWindow,
//   ctx.forceInternalNavigation, ctx.isInternalUrl(url),
//   ctx.handleExternalLink(url), ctx.keptOpen (the page's own window.open)
//
// This file: the platform and the page bridge.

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

