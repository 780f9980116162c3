// Find switched off: the find panel stays out of the page, but the page and
// the application may still ask window.veltoFind.  Every call answers with a
// report that says find is off; nothing is drawn and no key is listened for.
(function () {
  'use strict';

  // The full find script, should it run in this document as well, owns the
  // object.
  if (window.__VELTO_FIND_SCRIPT__) {
    return;
  }

  function report() {
    return { enabled: false, isOpen: false, query: '', matchCount: 0, activeIndex: -1, truncated: false };
  }

  window.veltoFind = {
    open: report,
    close: report,
    next: report,
    previous: report,
    search: report,
    getState: report,
    getFindShortcutAction: function () { return ''; }
  };
})();
