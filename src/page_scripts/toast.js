// Small status bubbles at the bottom right, used for download messages.
(function () {
  if (window.__VELTO_TOAST_SCRIPT__) return;
  try {
    Object.defineProperty(window, '__VELTO_TOAST_SCRIPT__', { value: true });
  } catch (error) {
    return;
  }

  var TOAST_STYLE = 'max-width:60%;min-width: 80px;padding:0 12px;height: 32px;color: rgb(255, 255, 255);' +
    'line-height: 32px;text-align: center;border-radius: 8px;position: fixed; bottom:24px;right: 28px;' +
    'z-index: 999999;background: rgba(0, 0, 0,.8);font-size: 13px;';
  var SHOW_MS = 3000;
  var FADE_MS = 500;

  function veltoToast(message) {
    if (!document.body) return;
    var toast = document.createElement('div');
    toast.innerHTML = message;
    toast.setAttribute('style', TOAST_STYLE);
    document.body.appendChild(toast);
    setTimeout(function () {
      toast.style.transition = 'transform 0.5s ease-in, opacity 0.5s ease-in';
      toast.style.opacity = '0';
      setTimeout(function () {
        if (toast.parentNode) toast.parentNode.removeChild(toast);
      }, FADE_MS);
    }, SHOW_MS);
  }

  function define() {
    window.veltoToast = veltoToast;
  }

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', define, { once: true });
  else define();
})();
