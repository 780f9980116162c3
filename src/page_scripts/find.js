// Find-in-page: a small floating bar that highlights every match of a query in
// the page's visible text and steps through them.  The application menu drives
// it through window.veltoFind; on non-Mac desktops the control-key shortcuts
// are answered here as well.
(function () {
  'use strict';

  if (window.__VELTO_FIND_SCRIPT__) {
    return;
  }
  window.__VELTO_FIND_SCRIPT__ = true;

  var PANEL_ID = 'velto-find-panel';
  var STYLE_ID = 'velto-find-style';
  var MARK_ATTR = 'data-velto-find';
  var ACTIVE_ATTR = 'data-velto-find-active';
  var COUNTER_ATTR = 'data-velto-find-counter';
  var STATUS_ATTR = 'data-velto-find-status';
  var MATCH_HIGHLIGHT = 'velto-find-match';
  var ACTIVE_HIGHLIGHT = 'velto-find-active';
  var MAX_MATCHES = 1000;
  var SEARCH_DEBOUNCE_MS = 120;
  var SKIPPED_TAGS = ['script', 'style', 'noscript', 'input', 'textarea', 'select', 'option'];

  var config = window.veltoConfig || {};

  var state = {
    enabled: config.enable_find === true,
    panel: null,
    field: null,
    counter: null,
    status: null,
    matches: [],
    activeIndex: -1,
    query: '',
    truncated: false,
    marks: [],
    observer: null,
    timer: null,
    open: false
  };

  function report() {
    return {
      enabled: state.enabled,
      isOpen: state.open,
      query: state.query,
      matchCount: state.matches.length,
      activeIndex: state.activeIndex,
      truncated: state.truncated
    };
  }

  function isMac() {
    return /macintosh|mac os x/i.test(String(navigator.userAgent || ''));
  }

  function getFindShortcutAction(event) {
    if (!state.enabled || !event || isMac()) {
      return '';
    }
    if (!event.ctrlKey || event.metaKey || event.altKey) {
      return '';
    }
    var key = typeof event.key === 'string' ? event.key.toLowerCase() : '';
    if (key === 'f') {
      return event.shiftKey ? '' : 'open';
    }
    if (key === 'g') {
      return event.shiftKey ? 'previous' : 'next';
    }
    return '';
  }

  if (!state.enabled) {
    // Callers (the application menu) may still ask; they get a report that
    // says find is off, and nothing is drawn.
    window.veltoFind = {
      open: report,
      close: report,
      next: report,
      previous: report,
      search: report,
      getState: report,
      getFindShortcutAction: function () { return ''; }
    };
    return;
  }

  // ---- searchable text ----

  function isExcludedElement(el) {
    if (el.id === PANEL_ID) {
      return true;
    }
    var name = String(el.localName || el.nodeName || '').toLowerCase();
    if (SKIPPED_TAGS.indexOf(name) !== -1) {
      return true;
    }
    if (el.isContentEditable === true) {
      return true;
    }
    if (typeof el.getAttribute === 'function') {
      if (el.getAttribute('contenteditable') === 'true') {
        return true;
      }
      if (el.getAttribute('aria-hidden') === 'true') {
        return true;
      }
    }
    return el.hidden === true;
  }

  function hasExcludedAncestorOrSelf(el) {
    for (var node = el; node && node.nodeType === 1; node = node.parentNode) {
      if (isExcludedElement(node)) {
        return true;
      }
    }
    return false;
  }

  // Visits every searchable text node in document order.  Excluded elements
  // are rejected as a whole, so their subtrees are never walked.  The visitor
  // returns false to stop the walk.
  function forEachSearchableText(visit) {
    var body = document.body;
    if (!body || hasExcludedAncestorOrSelf(body)) {
      return;
    }
    var walker = document.createTreeWalker(
      body,
      NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT,
      {
        acceptNode: function (node) {
          if (node.nodeType === 1) {
            return isExcludedElement(node) ? NodeFilter.FILTER_REJECT : NodeFilter.FILTER_SKIP;
          }
          return node.data ? NodeFilter.FILTER_ACCEPT : NodeFilter.FILTER_SKIP;
        }
      });
    var node;
    while ((node = walker.nextNode())) {
      if (visit(node) === false) {
        return;
      }
    }
  }

  // ---- matching ----

  // Lower-cases a text for the user's locale.  A few letters change length
  // when lower-cased (a dotted capital I becomes two code units); then an
  // index map leads every position of the lower-cased text back to the
  // original, so a range never ends past its node.
  function lowerWithMap(text) {
    var lower = text.toLocaleLowerCase();
    if (lower.length === text.length) {
      return { text: lower, map: null };
    }
    var parts = [];
    var map = [];
    var i = 0;
    while (i < text.length) {
      var cp = text.codePointAt(i);
      var unit = String.fromCodePoint(cp);
      var lowered = unit.toLocaleLowerCase();
      for (var k = 0; k < lowered.length; k += 1) {
        map.push(i);
      }
      parts.push(lowered);
      i += unit.length;
    }
    map.push(text.length);
    return { text: parts.join(''), map: map };
  }

  function collectMatches(query) {
    var needle = String(query).toLocaleLowerCase();
    var found = [];
    var truncated = false;
    if (!needle) {
      return { matches: found, truncated: false };
    }
    var step = Math.max(needle.length, 1);
    forEachSearchableText(function (node) {
      var lowered = lowerWithMap(node.data);
      var haystack = lowered.text;
      var from = 0;
      var hit;
      while ((hit = haystack.indexOf(needle, from)) !== -1) {
        var start = lowered.map ? lowered.map[hit] : hit;
        var end = lowered.map ? lowered.map[hit + needle.length] : hit + needle.length;
        // Ranges are made only for named highlights: live ranges slow down
        // every change to the document, the marks' own wrapping included.
        found.push({ node: node, start: start, end: end, range: null, mark: null });
        if (found.length >= MAX_MATCHES) {
          truncated = true;
          return false;
        }
        from = hit + step;
      }
      return true;
    });
    return { matches: found, truncated: truncated };
  }

  // ---- highlighting ----

  function supportsNamedHighlights() {
    return typeof CSS !== 'undefined' && !!CSS.highlights &&
      typeof CSS.highlights.set === 'function' && typeof Highlight === 'function';
  }

  // One highlight object per name for the life of the document, emptied and
  // refilled for every search.  The engine paints changes to a registered
  // highlight's ranges at once; a new object swapped into the registry after
  // the first paint can stay invisible for seconds.
  var highlightObjects = null;

  function namedHighlights() {
    if (!highlightObjects) {
      highlightObjects = { all: new Highlight(), active: new Highlight() };
      highlightObjects.active.priority = 1;
    }
    return highlightObjects;
  }

  function highlightAll() {
    if (!state.matches.length) {
      return;
    }
    // Highlights must show even when the panel was never opened.
    ensureStyle();
    if (supportsNamedHighlights()) {
      var all = namedHighlights().all;
      all.clear();
      state.matches.forEach(function (match) {
        var range = document.createRange();
        range.setStart(match.node, match.start);
        range.setEnd(match.node, match.end);
        match.range = range;
        all.add(range);
      });
      CSS.highlights.set(MATCH_HIGHLIGHT, all);
      showActive();
      return;
    }
    wrapInMarks();
  }

  function wrapInMarks() {
    // Wrap from the last match of each text node to the first: splitting a
    // node keeps its earlier part in place, so earlier offsets stay valid.
    for (var i = state.matches.length - 1; i >= 0; i -= 1) {
      var match = state.matches[i];
      try {
        var node = match.node;
        var parent = node.parentNode;
        if (!parent || match.end > node.length) {
          continue;
        }
        if (match.end < node.length) {
          node.splitText(match.end);
        }
        var text = match.start > 0 ? node.splitText(match.start) : node;
        var mark = document.createElement('mark');
        mark.setAttribute(MARK_ATTR, '');
        parent.insertBefore(mark, text);
        mark.appendChild(text);
        match.mark = mark;
        state.marks.push(mark);
      } catch (error) {
        // The page changed this node under us; the match keeps its place in
        // the counter and in stepping, only without a highlight.
        match.mark = null;
      }
    }
    showActive();
  }

  function showActive() {
    var active = state.matches[state.activeIndex] || null;
    if (highlightObjects && supportsNamedHighlights() &&
        CSS.highlights.get(MATCH_HIGHLIGHT) === highlightObjects.all) {
      var highlight = highlightObjects.active;
      highlight.clear();
      if (active && active.range) {
        highlight.add(active.range);
      }
      CSS.highlights.set(ACTIVE_HIGHLIGHT, highlight);
      return;
    }
    state.matches.forEach(function (match) {
      if (match.mark) {
        if (match === active) {
          match.mark.setAttribute(ACTIVE_ATTR, '');
        } else {
          match.mark.removeAttribute(ACTIVE_ATTR);
        }
      }
    });
  }

  function removeHighlights() {
    if (highlightObjects) {
      highlightObjects.all.clear();
      highlightObjects.active.clear();
    }
    if (typeof CSS !== 'undefined' && CSS.highlights && typeof CSS.highlights.delete === 'function') {
      CSS.highlights.delete(MATCH_HIGHLIGHT);
      CSS.highlights.delete(ACTIVE_HIGHLIGHT);
    }
    var marks = state.marks;
    if (typeof document.querySelectorAll === 'function') {
      marks = Array.prototype.slice.call(document.querySelectorAll('mark[' + MARK_ATTR + ']'));
    }
    var parents = [];
    marks.forEach(function (mark) {
      var parent = mark.parentNode;
      if (!parent) {
        return;
      }
      parent.replaceChild(document.createTextNode(mark.textContent), mark);
      if (parents.indexOf(parent) === -1) {
        parents.push(parent);
      }
    });
    parents.forEach(function (parent) { parent.normalize(); });
    state.marks = [];
  }

  function scrollActiveIntoView() {
    var active = state.matches[state.activeIndex];
    if (!active) {
      return;
    }
    var target = active.mark || active.node.parentElement;
    if (target && typeof target.scrollIntoView === 'function') {
      target.scrollIntoView({ block: 'center', inline: 'nearest' });
    }
  }

  // ---- panel ----

  var PANEL_CSS = [
    '#velto-find-panel{position:fixed;top:14px;right:14px;z-index:2147483647;display:none;',
    'flex-direction:row;align-items:center;gap:6px;box-sizing:border-box;min-width:278px;',
    'max-width:min(420px, calc(100vw - 28px));padding:8px;border:1px solid rgba(0, 0, 0, 0.14);',
    'border-radius:8px;background:rgba(255, 255, 255, 0.96);color:#1f2328;',
    'box-shadow:0 10px 26px rgba(0, 0, 0, 0.18);font:13px/1.4 -apple-system, BlinkMacSystemFont, "Segoe UI", sans-serif;',
    '-webkit-backdrop-filter:blur(16px);backdrop-filter:blur(16px);}',
    '#velto-find-panel[data-visible="true"]{display:flex;}',
    '#velto-find-panel input{min-width:0;flex:1 1 auto;height:28px;box-sizing:border-box;',
    'border:1px solid rgba(0, 0, 0, 0.16);border-radius:6px;padding:0 8px;background:#fff;',
    'color:#1f2328;font:inherit;outline:none;}',
    '#velto-find-panel input:focus{border-color:#3b82f6;box-shadow:0 0 0 2px rgba(59, 130, 246, 0.16);}',
    '#velto-find-panel [data-velto-find-counter]{flex:0 0 auto;min-width:42px;color:#5f6b7a;',
    'text-align:center;font-size:12px;white-space:nowrap;}',
    '#velto-find-panel button{flex:0 0 auto;width:28px;height:28px;border:none;border-radius:6px;',
    'background:transparent;color:#30363d;cursor:pointer;',
    'font:15px/1 -apple-system, BlinkMacSystemFont, "Segoe UI", sans-serif;}',
    '#velto-find-panel button:hover{background:rgba(0, 0, 0, 0.08);}',
    '#velto-find-panel [data-velto-find-status]{position:absolute;left:10px;top:calc(100% + 4px);',
    'color:#d1242f;font-size:12px;white-space:nowrap;}',
    '::highlight(velto-find-match){background-color:rgba(255, 214, 10, 0.58);color:inherit;}',
    '::highlight(velto-find-active){background-color:rgba(255, 149, 0, 0.9);color:inherit;}',
    'mark[data-velto-find]{background:rgba(255, 214, 10, 0.58);color:inherit;padding:0;}',
    'mark[data-velto-find][data-velto-find-active]{background:rgba(255, 149, 0, 0.9);color:inherit;}',
    '@media (prefers-color-scheme: dark){',
    '#velto-find-panel{border-color:rgba(255, 255, 255, 0.16);background:rgba(31, 35, 40, 0.94);',
    'color:#f0f3f6;box-shadow:0 10px 26px rgba(0, 0, 0, 0.36);}',
    '#velto-find-panel input{border-color:rgba(255, 255, 255, 0.18);background:rgba(255, 255, 255, 0.08);color:#f0f3f6;}',
    '#velto-find-panel [data-velto-find-counter]{color:#b7c0cc;}',
    '#velto-find-panel button{color:#f0f3f6;}',
    '#velto-find-panel button:hover{background:rgba(255, 255, 255, 0.12);}',
    '}'
  ].join('');

  function ensureStyle() {
    if (document.getElementById(STYLE_ID)) {
      return;
    }
    if (typeof window.__VELTO_INJECT_STYLE__ === 'function') {
      window.__VELTO_INJECT_STYLE__(PANEL_CSS, STYLE_ID);
      return;
    }
    var style = document.createElement('style');
    style.id = STYLE_ID;
    style.textContent = PANEL_CSS;
    (document.head || document.body || document.documentElement).appendChild(style);
  }

  function makeButton(text, label, action) {
    var button = document.createElement('button');
    button.type = 'button';
    button.textContent = text;
    button.title = label;
    button.setAttribute('aria-label', label);
    button.addEventListener('click', function (event) {
      event.preventDefault();
      action();
    });
    return button;
  }

  function ensurePanel() {
    if (state.panel && state.panel.isConnected) {
      return;
    }
    ensureStyle();
    var panel = document.createElement('div');
    panel.id = PANEL_ID;
    panel.setAttribute('role', 'search');
    panel.setAttribute('aria-label', 'Find in page');

    var field = document.createElement('input');
    field.type = 'search';
    field.setAttribute('autocomplete', 'off');
    field.spellcheck = false;
    field.placeholder = 'Find';
    field.setAttribute('aria-label', 'Find in page');
    // A page that was searched before the panel existed shows that query.
    field.value = state.query;
    field.addEventListener('input', function () {
      delayedSearch(field.value);
    });
    field.addEventListener('keydown', function (event) {
      if (event.key === 'Enter') {
        event.preventDefault();
        event.stopPropagation();
        if (event.shiftKey) {
          previous();
        } else {
          next();
        }
      } else if (event.key === 'Escape') {
        event.preventDefault();
        event.stopPropagation();
        close();
      }
    });

    var counter = document.createElement('span');
    counter.setAttribute(COUNTER_ATTR, '');
    counter.textContent = '0/0';

    var status = document.createElement('span');
    status.setAttribute(STATUS_ATTR, '');

    panel.appendChild(field);
    panel.appendChild(counter);
    panel.appendChild(makeButton('<', 'Find Previous', previous));
    panel.appendChild(makeButton('>', 'Find Next', next));
    panel.appendChild(makeButton('x', 'Close Find', close));
    panel.appendChild(status);
    (document.body || document.documentElement).appendChild(panel);

    state.panel = panel;
    state.field = field;
    state.counter = counter;
    state.status = status;
  }

  function updateCounter() {
    if (!state.counter) {
      return;
    }
    var current = state.activeIndex >= 0 ? state.activeIndex + 1 : 0;
    state.counter.textContent = current + '/' + state.matches.length + (state.truncated ? '+' : '');
    state.status.textContent = state.query && !state.matches.length ? 'No results' : '';
  }

  // ---- observing page changes ----

  function stopObserving() {
    if (state.observer) {
      state.observer.disconnect();
    }
  }

  function startObserving() {
    if (!state.open || !state.query || !document.body || typeof MutationObserver !== 'function') {
      return;
    }
    if (!state.observer) {
      state.observer = new MutationObserver(function (records) {
        var panel = state.panel;
        var outside = records.some(function (record) {
          return !(panel && panel.contains(record.target));
        });
        if (outside && state.open && state.query) {
          delayedSearch(state.query);
        }
      });
    }
    state.observer.observe(document.body, { childList: true, characterData: true, subtree: true });
  }

  // ---- searching and stepping ----

  function cancelPending() {
    if (state.timer !== null) {
      clearTimeout(state.timer);
      state.timer = null;
    }
  }

  function runSearch(query) {
    cancelPending();
    state.query = query === undefined ? state.query : String(query === null ? '' : query);
    stopObserving();
    try {
      removeHighlights();
      if (!state.query) {
        state.matches = [];
        state.activeIndex = -1;
        state.truncated = false;
        updateCounter();
        return;
      }
      var result = collectMatches(state.query);
      state.matches = result.matches;
      state.truncated = result.truncated;
      state.activeIndex = state.matches.length ? 0 : -1;
      highlightAll();
      updateCounter();
      scrollActiveIntoView();
    } finally {
      if (state.open) {
        startObserving();
      }
    }
  }

  function delayedSearch(query) {
    cancelPending();
    state.timer = setTimeout(function () {
      state.timer = null;
      runSearch(query);
    }, SEARCH_DEBOUNCE_MS);
  }

  function step(delta) {
    if (!state.query && state.field && state.field.value) {
      runSearch(state.field.value);
    }
    var count = state.matches.length;
    if (!count) {
      return report();
    }
    state.activeIndex = ((state.activeIndex + delta) % count + count) % count;
    stopObserving();
    try {
      showActive();
      updateCounter();
      scrollActiveIntoView();
    } finally {
      if (state.open) {
        startObserving();
      }
    }
    return report();
  }

  function next() {
    return step(1);
  }

  function previous() {
    return step(-1);
  }

  function open() {
    ensurePanel();
    state.panel.setAttribute('data-visible', 'true');
    state.open = true;
    startObserving();
    var field = state.field;
    var focusField = function () {
      field.focus();
      field.select();
    };
    if (typeof requestAnimationFrame === 'function') {
      requestAnimationFrame(focusField);
    } else {
      setTimeout(focusField, 0);
    }
    if (field.value) {
      runSearch(field.value);
    } else {
      updateCounter();
    }
    return report();
  }

  function close() {
    cancelPending();
    state.open = false;
    if (state.panel) {
      state.panel.removeAttribute('data-visible');
    }
    stopObserving();
    removeHighlights();
    state.matches = [];
    state.activeIndex = -1;
    state.truncated = false;
    updateCounter();
    return report();
  }

  function search(query) {
    var text = query === undefined || query === null ? '' : String(query);
    if (state.field) {
      state.field.value = text;
    }
    runSearch(text);
    return report();
  }

  window.veltoFind = {
    open: open,
    close: close,
    next: next,
    previous: previous,
    search: search,
    getState: report,
    getFindShortcutAction: getFindShortcutAction
  };

  document.addEventListener('keydown', function (event) {
    var action = getFindShortcutAction(event);
    if (!action) {
      return;
    }
    event.preventDefault();
    event.stopPropagation();
    window.veltoFind[action]();
  }, true);
})();
