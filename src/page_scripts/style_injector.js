// The one way the page scripts add style sheets.  On sites whose content
// security policy blocks style elements it falls back to a constructed sheet.
(function () {
  if (typeof window.__VELTO_INJECT_STYLE__ === 'function') return;

  var constructedSheets = typeof Map === 'function' ? new Map() : null;

  function isHexDigit(ch) {
    return /^[0-9a-fA-F]$/.test(ch);
  }

  function isNewline(ch) {
    return ch === '\n' || ch === '\r' || ch === '\f';
  }

  function isWhitespace(ch) {
    return ch === ' ' || ch === '\t' || isNewline(ch);
  }

  function isNameCode(code) {
    return (code >= 0x61 && code <= 0x7a) || (code >= 0x41 && code <= 0x5a) ||
      (code >= 0x30 && code <= 0x39) || code === 0x5f || code === 0x2d ||
      (code >= 0x80 && code <= 0xffff);
  }

  // A backslash escape at `i`: one to six hex digits plus one optional white
  // space, or any one character but a line break.  Returns the decoded text
  // and where the escape ends, or null when the backslash escapes nothing.
  function readEscape(text, i) {
    var j = i + 1;
    var hex = '';
    while (j < text.length && hex.length < 6 && isHexDigit(text.charAt(j))) {
      hex += text.charAt(j);
      j++;
    }
    if (hex) {
      if (j < text.length && isWhitespace(text.charAt(j))) {
        if (text.charAt(j) === '\r' && text.charAt(j + 1) === '\n') j++;
        j++;
      }
      var code = parseInt(hex, 16);
      if (code === 0 || code > 0x10ffff) code = 0xfffd;
      return { value: String.fromCodePoint(code), next: j };
    }
    if (j >= text.length || isNewline(text.charAt(j))) return null;
    var escaped = String.fromCodePoint(text.codePointAt(j));
    return { value: escaped, next: j + escaped.length };
  }

  function skipString(text, i) {
    var quote = text.charAt(i);
    var j = i + 1;
    while (j < text.length) {
      var ch = text.charAt(j);
      if (ch === '\\') {
        j += 2;
        continue;
      }
      // An unescaped line break ends a string in CSS.
      if (ch === quote || isNewline(ch)) return j + 1;
      j++;
    }
    return text.length;
  }

  // Whether the CSS holds an @import rule, however it is spelled: escaped
  // letters and upper case count; comments and strings do not.
  function containsImportRule(css) {
    var text = String(css);
    var i = 0;
    while (i < text.length) {
      var ch = text.charAt(i);
      if (ch === '/' && text.charAt(i + 1) === '*') {
        var end = text.indexOf('*/', i + 2);
        i = end < 0 ? text.length : end + 2;
      } else if (ch === '"' || ch === "'") {
        i = skipString(text, i);
      } else if (ch === '\\') {
        var escape = readEscape(text, i);
        i = escape ? escape.next : i + 1;
      } else if (ch === '@') {
        var j = i + 1;
        var keyword = '';
        while (j < text.length) {
          if (isNameCode(text.charCodeAt(j))) {
            keyword += text.charAt(j);
            j++;
          } else if (text.charAt(j) === '\\') {
            var nameEscape = readEscape(text, j);
            if (!nameEscape) break;
            keyword += nameEscape.value;
            j = nameEscape.next;
          } else {
            break;
          }
        }
        if (keyword.toLowerCase() === 'import') return true;
        i = j > i + 1 ? j : i + 1;
      } else {
        i++;
      }
    }
    return false;
  }

  function adoptedContains(sheet) {
    var list = document.adoptedStyleSheets;
    return !!list && Array.prototype.indexOf.call(list, sheet) >= 0;
  }

  function constructedSheet(css, id) {
    try {
      if (typeof CSSStyleSheet !== 'function' || !document.adoptedStyleSheets) return null;
      // Constructed sheets silently drop imports; such CSS keeps the element path.
      if (containsImportRule(css)) return null;
      var sheet = new CSSStyleSheet();
      sheet.replaceSync(String(css));
      document.adoptedStyleSheets = Array.prototype.slice.call(document.adoptedStyleSheets).concat([sheet]);
      if (!adoptedContains(sheet)) return null;
      if (id && constructedSheets) constructedSheets.set(id, sheet);
      return sheet;
    } catch (error) {
      return null;
    }
  }

  window.__VELTO_INJECT_STYLE__ = function (css, id) {
    if (id) {
      var existing = document.getElementById(id);
      if (existing) return existing;
      var remembered = constructedSheets ? constructedSheets.get(id) : null;
      if (remembered) {
        try {
          if (adoptedContains(remembered)) return remembered;
        } catch (error) {
          // Unreadable list: forget the sheet below.
        }
        constructedSheets.delete(id);
      }
    }
    var style = document.createElement('style');
    if (id) style.id = id;
    style.textContent = String(css);
    var parent = document.head || document.body || document.documentElement;
    if (parent) parent.appendChild(style);
    if (!style.sheet) {
      // The page's content security policy blocked the element.
      var sheet = constructedSheet(css, id);
      if (sheet) {
        if (style.parentNode) style.parentNode.removeChild(style);
        return sheet;
      }
    }
    return style;
  };
})();
