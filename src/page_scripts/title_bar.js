// Paints a transparent native title bar with the colour along the page's top
// edge, so the header bar and the page read as one surface.
(function () {
  if (window.__VELTO_TITLE_BAR_SCRIPT__) return;
  try {
    Object.defineProperty(window, '__VELTO_TITLE_BAR_SCRIPT__', { value: true });
  } catch (error) {
    return;
  }

  var SAMPLE_POINTS = [0.25, 0.5, 0.75];
  var MIN_ALPHA = 128;
  var UPDATE_DELAY_MS = 150;
  // Single-page apps repaint their header without touching the root or body.
  var PERIODIC_MS = 1500;

  var canvasTried = false;
  var context = null;
  var lastSentKey = null;
  var pending = false;
  var failureReported = false;

  function colorOf(value) {
    if (!value || value === 'transparent') return null;
    if (!canvasTried) {
      canvasTried = true;
      try {
        var canvas = document.createElement('canvas');
        canvas.width = 1;
        canvas.height = 1;
        context = canvas.getContext('2d', { willReadFrequently: true }) || null;
      } catch (error) {
        context = null;
      }
    }
    if (!context) return null;
    // Painting resolves every colour syntax the engine knows into sRGB bytes.
    context.clearRect(0, 0, 1, 1);
    context.fillStyle = 'rgba(0, 0, 0, 0)';
    context.fillStyle = value;
    context.fillRect(0, 0, 1, 1);
    var data = context.getImageData(0, 0, 1, 1).data;
    if (data[3] < MIN_ALPHA) return null;
    return { red: data[0], green: data[1], blue: data[2] };
  }

  function backgroundAt(x) {
    var element = document.elementFromPoint(x, 0);
    for (; element; element = element.parentElement) {
      var color = colorOf(window.getComputedStyle(element).backgroundColor);
      if (color) return color;
    }
    return null;
  }

  function keyOf(color) {
    return color ? color.red + ',' + color.green + ',' + color.blue : '';
  }

  // The colour at least two sample points agree on; else the middle one.  A
  // sidebar or a logo under one point does not decide the colour.
  function pageTopColor() {
    var width = window.innerWidth;
    if (!width) return null;
    var samples = SAMPLE_POINTS.map(function (point) {
      return backgroundAt(Math.floor(point * width));
    });
    var keys = samples.map(keyOf);
    for (var i = 0; i < keys.length; i++) {
      if (keys[i] && keys.indexOf(keys[i], i + 1) > i) return samples[i];
    }
    return samples[1];
  }

  function update() {
    pending = false;
    try {
      var color = pageTopColor();
      if (!color) return;
      var key = keyOf(color);
      if (key === lastSentKey) return;
      if (typeof __SHELL__ === 'undefined' || !__SHELL__ || !__SHELL__.core ||
          typeof __SHELL__.core.invoke !== 'function') return;
      // Recorded before the answer: a refused colour is not sent again until
      // the colour changes (pages outside the app's origins may not send it).
      lastSentKey = key;
      Promise.resolve(__SHELL__.core.invoke('set_title_bar_color', color)).catch(function (error) {
        if (failureReported) return;
        failureReported = true;
        console.warn('[Velto] Failed to color the title bar:', error);
      });
    } catch (error) {
      // Try again at the next trigger.
    }
  }

  function schedule() {
    if (pending) return;
    pending = true;
    setTimeout(update, UPDATE_DELAY_MS);
  }

  function start() {
    update();
    if (typeof MutationObserver === 'function') {
      var observer = new MutationObserver(schedule);
      var options = { attributes: true, attributeFilter: ['class', 'style', 'data-theme'] };
      if (document.documentElement) observer.observe(document.documentElement, options);
      if (document.body) observer.observe(document.body, options);
    }
    window.addEventListener('load', schedule);
    window.addEventListener('resize', schedule);
    try {
      var query = window.matchMedia ? window.matchMedia('(prefers-color-scheme: dark)') : null;
      if (query && typeof query.addEventListener === 'function') query.addEventListener('change', schedule);
    } catch (error) {
      // No system preference to follow.
    }
    setInterval(schedule, PERIODIC_MS);
  }

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start, { once: true });
  else start();
})();
