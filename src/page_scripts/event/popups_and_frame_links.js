// Popups (the page's window.open) and the links subframes hand to the top
// document to open in the system.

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

