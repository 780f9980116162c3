// The tour's buttons.  Each asks the app for one thing and writes what came
// back (or the app's own error text) under the button.
(function () {
  'use strict';

  function show(card, text, kind) {
    var output = document.querySelector('#' + card + ' output');
    output.textContent = text;
    output.className = kind || '';
  }

  function invoke(command, args) {
    var shell = window.__SHELL__;
    if (!shell || !shell.core) return Promise.reject('This page has no bridge to the app.');
    return shell.core.invoke(command, args || {});
  }

  // A command this build does not have yet says so plainly.
  function failed(card) {
    return function (error) {
      var text = String(error && error.message || error);
      if (/^Command \S+ not found$/.test(text)) text = 'Not in this build yet (' + text + ').';
      show(card, text, 'bad');
    };
  }

  var badgeCount = 0;

  function storedZoom() {
    try { return window.localStorage.getItem('htmlZoom') || '100%'; } catch (e) { return '100%'; }
  }

  function zoom(step) {
    var percent = step === 0 ? 100 : Math.max(30, Math.min(200, parseInt(storedZoom(), 10) + step));
    var done = typeof window.setZoom === 'function'
      ? Promise.resolve(window.setZoom(percent + '%'))
      : invoke('set_zoom', { percent: percent });
    done.then(function () { show('zoom', 'Zoom ' + storedZoom().replace('%', ' %') + '.', 'ok'); },
              failed('zoom'));
  }

  function describeTheme() {
    var dark = window.matchMedia('(prefers-color-scheme: dark)').matches;
    show('theme', 'The page sees a ' + (dark ? 'dark' : 'light') + ' appearance.');
  }

  var actions = {
    'badge-count': function () {
      badgeCount += 1;
      invoke('set_dock_badge', { count: badgeCount }).then(function () {
        show('badge', 'The launcher shows ' + badgeCount + '.', 'ok');
      }, failed('badge'));
    },
    'badge-label': function () {
      badgeCount = 0;
      invoke('set_dock_badge_label', { label: 'new' }).then(function () {
        show('badge', 'The badge says “new”.', 'ok');
      }, failed('badge'));
    },
    'badge-clear': function () {
      badgeCount = 0;
      if (navigator.clearAppBadge) navigator.clearAppBadge();
      show('badge', 'Badge cleared.', 'ok');
    },
    notify: function () {
      if (typeof window.Notification !== 'function') {
        show('notification', 'Notifications are not available here.', 'bad');
        return;
      }
      var note = new Notification('Lumen Yard Demo', {
        body: 'Click this to come back to the page.', tag: 'velto-demo'
      });
      show('notification', 'Sent. Click it in your notification area…');
      note.onclick = function () {
        window.focus();
        show('notification', 'Clicked at ' + new Date().toLocaleTimeString() + ': back in the page.', 'ok');
      };
      note.onerror = function () {
        show('notification', 'The desktop did not take the notification.', 'bad');
      };
    },
    download: function () {
      // The file is one of the app's packaged pages, which the engine's
      // downloader cannot fetch itself: the page reads it and offers it as
      // a blob, as web apps do with files they make.  The app saves it under
      // a free name and confirms it at the bottom of the page.
      window.veltoNativeDownloads = true;
      show('download', 'Downloading…');
      fetch('files/lumen-yard-notes.txt').then(function (response) {
        if (!response.ok) throw new Error('The notes could not be read (' + response.status + ').');
        return response.blob();
      }).then(function (blob) {
        var link = document.createElement('a');
        link.href = URL.createObjectURL(blob);
        link.download = 'lumen-yard-notes.txt';
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
        show('download', 'Saving lumen-yard-notes.txt to your download folder.', 'ok');
      }).catch(failed('download'));
    },
    'zoom-in': function () { zoom(10); },
    'zoom-out': function () { zoom(-10); },
    'zoom-reset': function () { zoom(0); },
    find: function () {
      if (!window.veltoFind) {
        show('find', 'Find is switched off for this app (enable_find).', 'bad');
        return;
      }
      window.veltoFind.open();
      var state = window.veltoFind.search('yard');
      show('find', 'Found ' + state.matchCount + '; Enter goes to the next.', 'ok');
    },
    'find-close': function () {
      if (window.veltoFind) window.veltoFind.close();
      show('find', 'Find bar closed.');
    },
    'theme-light': function () {
      invoke('update_theme_mode', { mode: 'light' }).catch(failed('theme'));
    },
    'theme-dark': function () {
      invoke('update_theme_mode', { mode: 'dark' }).catch(failed('theme'));
    },
    'open-window': function () {
      var opened = window.open('second.html', '_blank', 'width=560,height=420');
      show('window', opened ? 'A second window is open.' : 'The app did not open a window (new_window).',
           opened ? 'ok' : 'bad');
    }
  };

  document.addEventListener('click', function (event) {
    var button = event.target.closest('button[data-action]');
    if (button && actions[button.dataset.action]) actions[button.dataset.action]();
  });
  window.matchMedia('(prefers-color-scheme: dark)').addEventListener('change', describeTheme);
  describeTheme();
  show('zoom', 'Zoom ' + storedZoom().replace('%', ' %') + '.');
})();
