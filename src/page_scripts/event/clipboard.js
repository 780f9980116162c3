// Clipboard keys on non-Mac desktops, a paste from the key release when the
// webview pasted nothing itself, and "paste as plain text".

var NON_TEXT_INPUT_TYPES = ['button', 'checkbox', 'color', 'file', 'hidden', 'image', 'radio', 'range', 'reset', 'submit'];

// A key release the window never saw (the user switched away mid-press) must
// not let a much later release of a plain "v" paste.
var CLIPBOARD_PASTE_FALLBACK_TTL_MS = 5000;

var veltoPasteFallbackTarget = null;
var veltoPasteFallbackArmedAt = 0;
var veltoPasteAsPlainTextActive = false;

function veltoTagName(element) {
  return element && typeof element.tagName === 'string' ? element.tagName.toUpperCase() : '';
}

function isTextInputElement(element) {
  if (veltoTagName(element) !== 'INPUT') return false;
  var type = String(element.type || 'text').toLowerCase();
  return NON_TEXT_INPUT_TYPES.indexOf(type) < 0;
}

function isEditableElement(element) {
  if (!element) return false;
  var tag = veltoTagName(element);
  return tag === 'INPUT' || tag === 'TEXTAREA' || element.isContentEditable === true;
}

function hasSelectedText() {
  try {
    var selection = window.getSelection ? window.getSelection() : null;
    return !!selection && String(selection).length > 0;
  } catch (error) {
    return false;
  }
}

function canPasteIntoEditableElement(element) {
  if (!element) return false;
  if (isTextInputElement(element) || veltoTagName(element) === 'TEXTAREA') {
    return !element.disabled && !element.readOnly;
  }
  return element.isContentEditable === true;
}

function selectEditableElement(element) {
  try {
    if (typeof element.select === 'function') {
      element.select();
      return true;
    }
    if (element.isContentEditable === true) {
      var selection = window.getSelection ? window.getSelection() : null;
      if (!selection) return false;
      var range = document.createRange();
      range.selectNodeContents(element);
      selection.removeAllRanges();
      selection.addRange(range);
      return true;
    }
  } catch (error) {
    // Nothing selected.
  }
  return false;
}

function insertTextIntoEditableElement(element, text) {
  if (!text) return false;
  try {
    if (document.execCommand('insertText', false, text)) return true;
  } catch (error) {
    // Fall through to range replacement.
  }
  try {
    var rangeCapable = (isTextInputElement(element) || veltoTagName(element) === 'TEXTAREA') &&
      typeof element.setRangeText === 'function';
    if (!rangeCapable) return false;
    var value = String(element.value || '');
    var start = typeof element.selectionStart === 'number' ? element.selectionStart : value.length;
    var end = typeof element.selectionEnd === 'number' ? element.selectionEnd : start;
    element.setRangeText(text, start, end, 'end');
    element.dispatchEvent(new Event('input', { bubbles: true }));
    return true;
  } catch (error) {
    return false;
  }
}

function pasteClipboardText(element) {
  try {
    if (!navigator.clipboard || typeof navigator.clipboard.readText !== 'function') return Promise.resolve(false);
    return navigator.clipboard.readText().then(function (text) {
      return insertTextIntoEditableElement(element, text);
    }).catch(function () {
      return false;
    });
  } catch (error) {
    return Promise.resolve(false);
  }
}

function disarmPasteFallback() {
  veltoPasteFallbackTarget = null;
  veltoPasteFallbackArmedAt = 0;
}

function handleClipboardShortcut(event) {
  if (!event.isTrusted || !isNonMacDesktop()) return;
  if (!event.ctrlKey || event.metaKey || event.altKey || event.shiftKey) return;
  var key = String(event.key || '').toLowerCase();
  var element = document.activeElement;
  if (key === 'c') {
    if (isEditableElement(element) || hasSelectedText()) {
      event.preventDefault();
      document.execCommand('copy');
    }
  } else if (key === 'x') {
    if (isEditableElement(element)) {
      event.preventDefault();
      document.execCommand('cut');
    }
  } else if (key === 'v') {
    if (!canPasteIntoEditableElement(element)) return;
    // Only a first press arms: after a native paste disarmed the fallback, an
    // auto-repeat arming anew would make the release paste a second time.
    if (!event.repeat) {
      veltoPasteFallbackTarget = element;
      veltoPasteFallbackArmedAt = Date.now();
    } else if (veltoPasteFallbackTarget === element) {
      veltoPasteFallbackArmedAt = Date.now();
    }
    // The webview's own paste (images, files, rich text) runs first.
  } else if (key === 'a') {
    if (isEditableElement(element) && selectEditableElement(element)) event.preventDefault();
  }
}

function handleClipboardPasteFallback(event) {
  if (!event.isTrusted || !isNonMacDesktop()) return;
  if (String(event.key || '').toLowerCase() !== 'v') return;
  var target = veltoPasteFallbackTarget;
  var armedAt = veltoPasteFallbackArmedAt;
  disarmPasteFallback();
  if (!target) return;
  if (Date.now() - armedAt > CLIPBOARD_PASTE_FALLBACK_TTL_MS) return;
  if (document.activeElement !== target) return;
  if (!canPasteIntoEditableElement(target)) return;
  pasteClipboardText(target);
}

function handlePaste(event) {
  // A native paste happened: the key release must not paste again.
  disarmPasteFallback();
  if (!veltoPasteAsPlainTextActive) return;
  event.preventDefault();
  event.stopImmediatePropagation();
  var text = '';
  try {
    text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
  } catch (error) {
    text = '';
  }
  if (text) document.execCommand('insertText', false, text);
}

function triggerPasteAsPlainText() {
  veltoPasteAsPlainTextActive = true;
  try {
    document.execCommand('paste');
  } catch (error) {
    // Nothing pasted.
  }
  setTimeout(function () {
    veltoPasteAsPlainTextActive = false;
  }, 100);
}

function setupClipboard(ctx) {
  document.addEventListener('keydown', handleClipboardShortcut, true);
  document.addEventListener('keyup', handleClipboardPasteFallback, true);
  document.addEventListener('paste', handlePaste, true);
}

