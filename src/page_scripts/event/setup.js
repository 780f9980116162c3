// Setup: once the document is ready, each part's installer in turn; and the
// first-run flag and frame-link receiver at document start.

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
