// Event script: keys, zoom, clipboard, link and popup routing, downloads, the
// page context menu and the notification bridge of the top-level document.
//
// Only `var` and function declarations at top level: a second run of this
// script in the same document must not throw on redeclaration, and the
// listeners below are installed once (see `__VELTO_EVENT_SCRIPT__`).
//
// Sections follow the order in which the document-ready setup runs them.  Each
// section defines its functions and, where it has listeners, one installer
// that the setup at the end calls with the shared context `ctx`:
//   ctx.shell, ctx.invoke, ctx.currentWindow, ctx.forceInternalNavigation,
//   ctx.isInternalUrl(url), ctx.handleExternalLink(url)

// ==== platform and page bridge ====

// Transient links that the download helpers click to start a webview
// download; the link router leaves them alone.
var veltoTransientDownloadLinks = typeof WeakSet === 'function' ? new WeakSet() : null;

// ==== drag strip ====

// ==== navigation, zoom and fullscreen keys ====

// ==== clipboard ====

// ==== downloads and the page context menu ====
// (filled in by the downloads work: defines isDownloadableFile, downloadFile,
// getFilenameFromUrl, isPreviewableMedia, and the installers
// setupDownloadHelpers(ctx) and setupPageContextMenu(ctx))
// ==== end downloads ====

// ==== link routing ====

// ==== popups and frame links ====

// ==== input-method Enter guard ====

// ==== notifications and badge ====
// (filled in by the notification work)
// ==== end notifications ====

// ==== document-ready setup ====

function veltoEventSetup() {
  if (typeof setupDownloadHelpers === 'function') setupDownloadHelpers({});
  if (typeof setupPageContextMenu === 'function') setupPageContextMenu({});
}
