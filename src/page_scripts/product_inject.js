// Marks the document as running inside the desktop app, so the site's own
// code can adapt, and stops the window from bouncing past its ends.
(function () {
  if (window.__VELTO_PRODUCT_INJECT__) return;
  try {
    Object.defineProperty(window, '__VELTO_PRODUCT_INJECT__', { value: true });
  } catch (error) {
    return;
  }
  window.addEventListener('DOMContentLoaded', function () {
    try {
      document.documentElement.setAttribute('data-lumenyard-desktop', '1');
      window.LUMENYARD_DESKTOP = true;
      if (document.head) {
        var style = document.createElement('style');
        style.textContent = 'html{overscroll-behavior:none}';
        document.head.appendChild(style);
      }
    } catch (error) {
      // Never block the page.
    }
  });
})();
