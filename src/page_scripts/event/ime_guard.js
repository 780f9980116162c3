// Input-method Enter guard.

// The Enter that confirms an input-method candidate arrives after the
// composition has ended, marked with key code 229; the page's own Enter
// handlers (send, submit) must not see it, while the input method still commits.
function handleImeEnterGuard(event) {
  if ((event.key === 'Enter' && event.keyCode === 229) || event.key === 'Process') {
    event.stopPropagation();
  }
}

function setupImeEnterGuard(ctx) {
  document.addEventListener('keydown', handleImeEnterGuard, true);
}

