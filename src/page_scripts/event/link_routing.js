// Link routing: which link clicks stay in the app, open in the system,
// start a download or go through sign-in.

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

