// Notifications and the launcher badge.
// The page's notification and badging interfaces, replaced at document start
// (synchronously, so a site's feature detection already finds them) with
// objects that raise desktop notifications and drive the launcher badge.
function installNotificationBridge() {
  var shell = window.__SHELL__;
  var core = shell && shell.core;
  if (!core || typeof core.invoke !== 'function') {
    return;
  }
  if (typeof EventTarget !== 'function' || typeof Event !== 'function') {
    return;
  }

  var FOCUS_CLICK_WINDOW_MS = 60000;
  var MAX_LIVE_NOTIFICATIONS = 200;
  var MAX_BADGE_COUNT = 99999;
  var HANDLER_TYPES = ['click', 'close', 'show', 'error'];

  var permission = 'granted';
  var pageManagedBadge = false;
  var automaticBadge = false;
  var live = new Map();
  var notificationSequence = 0;
  var pendingFocusClick = null;
  var interactionSequence = 0;
  // The id and the handler table stay out of sight of the page's own code.
  var hidden = new WeakMap();

  function send(command, args) {
    try {
      return Promise.resolve(args === undefined ? core.invoke(command) : core.invoke(command, args));
    } catch (error) {
      return Promise.reject(error);
    }
  }

  function ignore() {}

  // ---- badge ----

  function setBadgeCount(count) {
    pageManagedBadge = true;
    automaticBadge = false;
    send('set_dock_badge', { count: count }).catch(ignore);
  }

  function setBadgeLabel(label) {
    pageManagedBadge = true;
    automaticBadge = false;
    send('set_dock_badge_label', { label: label }).catch(ignore);
  }

  function clearBadge() {
    send('clear_dock_badge').catch(ignore);
  }

  function incrementAutomaticBadge() {
    if (pageManagedBadge) {
      return;
    }
    automaticBadge = true;
    send('increment_dock_badge').catch(ignore);
  }

  function setAppBadge(count) {
    if (count === undefined) {
      setBadgeLabel('\u2022');
      return Promise.resolve();
    }
    if (typeof count !== 'number' || !isFinite(count)) {
      return Promise.reject(new TypeError('Badge count must be a finite number.'));
    }
    var whole = Math.floor(count);
    if (whole <= 0) {
      pageManagedBadge = false;
      automaticBadge = false;
      clearBadge();
    } else {
      setBadgeCount(Math.min(whole, MAX_BADGE_COUNT));
    }
    return Promise.resolve();
  }

  function clearAppBadge() {
    pageManagedBadge = false;
    automaticBadge = false;
    clearBadge();
    return Promise.resolve();
  }

  // ---- clicks and interactions ----

  function routeClick(id) {
    var notification = live.get(id);
    if (!notification) {
      return;
    }
    pendingFocusClick = null;
    notification.dispatchEvent(new Event('click', { cancelable: true }));
  }

  function noteInteraction() {
    interactionSequence += 1;
    pendingFocusClick = null;
    if (!pageManagedBadge && automaticBadge) {
      automaticBadge = false;
      clearBadge();
    }
  }

  // Desktops that do not report notification clicks: a return to this window
  // soon after a background notification is taken as a click on it, provided
  // the user did nothing in the page in between.
  window.addEventListener('focus', function () {
    interactionSequence += 1;
    var pending = pendingFocusClick;
    pendingFocusClick = null;
    if (pending && Date.now() - pending.time <= FOCUS_CLICK_WINDOW_MS) {
      routeClick(pending.id);
    }
  });
  document.addEventListener('click', noteInteraction, true);
  document.addEventListener('keydown', noteInteraction, true);

  // ---- the notification class ----

  var Base = EventTarget;
  try {
    new EventTarget();
  } catch (error) {
    // Older engines cannot construct an EventTarget directly; a document
    // fragment re-parented to the class still carries real event machinery.
    Base = function () {
      var fragment = document.createDocumentFragment();
      Object.setPrototypeOf(fragment, new.target.prototype);
      return fragment;
    };
    Base.prototype = Object.create(DocumentFragment.prototype);
  }

  function option(options, name, fallback) {
    var value = options[name];
    return value === undefined || value === null ? fallback : value;
  }

  function iconAddress(icon) {
    if (icon === undefined || icon === null || icon === '') {
      return '';
    }
    var text = String(icon);
    if (text.charAt(0) === '/') {
      // A protocol-relative address names its own host; only a path gets
      // the page's origin.
      return text.charAt(1) === '/' ? location.protocol + text : location.origin + text;
    }
    return text;
  }

  function forget(notification) {
    var id = hidden.get(notification).id;
    if (live.get(id) === notification) {
      live.delete(id);
    }
    if (pendingFocusClick && pendingFocusClick.id === id) {
      pendingFocusClick = null;
    }
  }

  function withdraw(id) {
    send('close_notification', { id: id }).catch(function (error) {
      console.warn('[Velto] Failed to withdraw notification:', error);
    });
  }

  function isLive(notification) {
    return live.get(hidden.get(notification).id) === notification;
  }

  function closeNotification(notification) {
    if (!isLive(notification)) {
      return;
    }
    var id = hidden.get(notification).id;
    forget(notification);
    withdraw(id);
    // Never synchronously: a close handler that raises a new notification
    // with the same tag must not run inside the constructor replacing it.
    setTimeout(function () {
      notification.dispatchEvent(new Event('close'));
    }, 0);
  }

  class VeltoNotification extends Base {
    constructor(title, options) {
      super();
      var opts = options !== null && (typeof options === 'object' || typeof options === 'function') ? options : {};
      notificationSequence += 1;
      var id = 'velto-' + notificationSequence + '-' + Math.random().toString(36).slice(2, 10);
      var tag = option(opts, 'tag', '');
      hidden.set(this, { id: id, tag: tag, handlers: {} });

      this.title = title === undefined ? '' : String(title);
      this.body = option(opts, 'body', '');
      this.tag = tag;
      this.data = option(opts, 'data', null);
      this.dir = option(opts, 'dir', 'auto');
      this.lang = option(opts, 'lang', '');
      this.silent = option(opts, 'silent', false);
      this.requireInteraction = option(opts, 'requireInteraction', false);
      this.timestamp = option(opts, 'timestamp', Date.now());
      this.icon = iconAddress(opts.icon);

      var self = this;
      if (tag !== '') {
        Array.from(live.values()).forEach(function (other) {
          if (hidden.get(other).tag === tag) {
            closeNotification(other);
          }
        });
      }
      live.set(id, this);
      while (live.size > MAX_LIVE_NOTIFICATIONS) {
        closeNotification(live.values().next().value);
      }

      var raisedInBackground = typeof document.hasFocus === 'function' ? !document.hasFocus() : true;
      var raisedAt = Date.now();
      var interactionAtRaise = interactionSequence;
      var sequenceAtRaise = notificationSequence;
      // Cleared now rather than when the reply arrives: replies and native
      // deliveries may complete in any order.
      pendingFocusClick = null;

      send('send_notification', {
        params: {
          id: id,
          title: this.title,
          body: String(this.body),
          icon: this.icon,
          silent: Boolean(this.silent)
        }
      }).then(function (outcome) {
        if (!isLive(self)) {
          // Closed or replaced before the desktop had it: withdraw it now
          // that there is something to withdraw.
          withdraw(id);
          return;
        }
        var result = outcome && typeof outcome === 'object' ? outcome : {};
        var unread = interactionSequence === interactionAtRaise;
        if (result.suppressed === true) {
          // Another window showed this very message and counted it on the
          // shared badge; reading this page must still clear that count.
          forget(self);
          if (unread && !pageManagedBadge) {
            automaticBadge = true;
          }
          return;
        }
        if (unread && notificationSequence === sequenceAtRaise && raisedInBackground &&
            result.nativeClick !== true) {
          pendingFocusClick = { id: id, time: raisedAt };
        }
        self.dispatchEvent(new Event('show'));
        if (unread) {
          incrementAutomaticBadge();
        }
      }).catch(function () {
        if (isLive(self)) {
          forget(self);
          self.dispatchEvent(new Event('error'));
        }
      });
    }

    close() {
      if (hidden.has(this)) {
        closeNotification(this);
      }
    }

    static get permission() {
      return permission;
    }

    static set permission(value) {
      permission = value;
    }

    static requestPermission(callback) {
      if (typeof callback === 'function') {
        try {
          callback(permission);
        } catch (error) {
          // Report the page's error as uncaught without breaking the promise.
          setTimeout(function () { throw error; }, 0);
        }
      }
      return Promise.resolve(permission);
    }
  }

  HANDLER_TYPES.forEach(function (type) {
    Object.defineProperty(VeltoNotification.prototype, 'on' + type, {
      enumerable: true,
      configurable: true,
      get: function () {
        var record = hidden.get(this);
        return (record && record.handlers[type]) || null;
      },
      set: function (handler) {
        var record = hidden.get(this);
        if (!record) {
          return;
        }
        if (record.handlers[type]) {
          this.removeEventListener(type, record.handlers[type]);
        }
        record.handlers[type] = null;
        if (typeof handler === 'function') {
          record.handlers[type] = handler;
          this.addEventListener(type, handler);
        }
      }
    });
  });

  function define(target, name, value) {
    try {
      Object.defineProperty(target, name, { value: value, configurable: true, writable: true });
    } catch (error) {
      // The engine refused this one; the page keeps its own.
    }
  }

  define(window, 'Notification', VeltoNotification);
  define(window, '__veltoNotificationClick', function (id) {
    routeClick(String(id));
  });
  define(navigator, 'setAppBadge', setAppBadge);
  define(navigator, 'clearAppBadge', clearAppBadge);
}

if (veltoEventScriptFirstRun) {
  installNotificationBridge();
}
