/*
 * Builds the page a window shows when its site cannot be reached, and decides which load failures
 * call for it. offline_page_html escapes each value for where it goes: HTML text, an attribute, or
 * a script string. It then fills the template's placeholders through fill with a callback that
 * looks names up. is_unreachable_error sorts GLib, GIO and WebKit errors into "no answer" and
 * everything else.
 */
#include "shell/window/offline_page.h"

#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include <array>

namespace velto::shell {

namespace {

// The five characters are replaced so a value can go into element text or a quoted attribute
// without changing the markup.
std::string escape_html(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// Fills every "{{NAME}}" of the template in one pass, so a value that
// happens to contain a placeholder's text stays as it is.
std::string fill(std::string_view text, std::string_view (*value)(std::string_view, const void*),
                 const void* data) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    // With no "{{" left, close is set to npos too, and the rest is copied as it is; an unclosed
    // "{{" is also copied unchanged.
    const std::size_t open = text.find("{{", at);
    const std::size_t close = open == std::string_view::npos ? open : text.find("}}", open);
    if (close == std::string_view::npos) {
      out += text.substr(at);
      break;
    }
    out += text.substr(at, open - at);
    // A name the callback does not know becomes an empty string.
    out += value(text.substr(open + 2, close - open - 2), data);
    // Example: "a{{APP}}b" with APP = "X" gives open = 1 and close = 6. The name read is "APP",
    // out becomes "aX", and at = 8 copies the final "b".
    at = close + 2;
  }
  return out;
}

// APP and SITE arrive HTML-escaped; RETRY_JSON is a full JSON string literal, quotes included,
// placed as a script expression. veltoOfflineStatus shows "Trying again…" for zero, negative or
// non-number input; otherwise it counts down once a second and holds at 1. F5 and Ctrl or Cmd+R
// without Alt are caught in the capture phase and retry instead of reloading.
constexpr std::string_view kTemplate = R"HTML(<!doctype html>
<html lang="en"><head><meta charset="utf-8">
<meta name="color-scheme" content="light dark">
<title>{{APP}}</title>
<style>
  :root { --bg: #f6f7f9; --card: #ffffff; --text: #1d2330; --muted: #5c6475; --accent: #3b6df2;
          --accent-text: #ffffff; --line: #e2e5eb; }
  @media (prefers-color-scheme: dark) {
    :root { --bg: #15181e; --card: #1f232b; --text: #e8eaef; --muted: #9aa2b2; --accent: #6f95ff;
            --accent-text: #0d1220; --line: #2d323c; }
  }
  html, body { height: 100%; margin: 0; }
  body { display: flex; align-items: center; justify-content: center; background: var(--bg);
         color: var(--text);
         font: 15px/1.5 system-ui, -apple-system, "Segoe UI", Cantarell, sans-serif; }
  main { max-width: 26rem; margin: 1.5rem; padding: 2.25rem 2rem; text-align: center;
         background: var(--card); border: 1px solid var(--line); border-radius: 16px;
         box-shadow: 0 10px 30px rgba(0, 0, 0, .08); }
  img { width: 64px; height: 64px; margin-bottom: .75rem; }
  h1 { font-size: 1.4rem; margin: 0 0 .5rem; }
  p { margin: 0 0 1.5rem; color: var(--muted); }
  button { font: inherit; font-weight: 600; padding: .6rem 1.6rem; border: 0; border-radius: 999px;
           background: var(--accent); color: var(--accent-text); cursor: pointer; }
  button:focus-visible { outline: 3px solid var(--line); outline-offset: 2px; }
  #velto-offline-status { display: block; margin-top: 1rem; font-size: .85rem; color: var(--muted);
                          min-height: 1.3em; }
</style></head>
<body><main>
  {{ICON}}
  <h1>{{APP}}</h1>
  <p>{{APP}} can't reach {{SITE}} right now; it will open as soon as the site answers.</p>
  <button id="velto-offline-retry" type="button" autofocus>Try Again</button>
  <small id="velto-offline-status" aria-live="polite"></small>
</main>
<script>
(function () {
  'use strict';
  var retryUrl = {{RETRY_JSON}};
  var status = document.getElementById('velto-offline-status');
  var timer = null;
  function retry() {
    window.veltoOfflineStatus(0);
    location.href = retryUrl;
  }
  window.veltoOfflineStatus = function (seconds) {
    clearInterval(timer);
    if (!(seconds > 0)) {
      status.textContent = 'Trying again\u2026';
      return;
    }
    var left = Math.round(seconds);
    var show = function () { status.textContent = 'Next try in ' + left + ' s'; };
    show();
    timer = setInterval(function () { if (left > 1) { left -= 1; show(); } }, 1000);
  };
  document.getElementById('velto-offline-retry').addEventListener('click', retry);
  document.addEventListener('keydown', function (event) {
    var reload = event.key === 'F5' ||
        ((event.ctrlKey || event.metaKey) && !event.altKey &&
         (event.key === 'r' || event.key === 'R'));
    if (!reload) return;
    event.preventDefault();
    retry();
  }, true);
})();
</script>
</body></html>
)HTML";

// A JSON string literal that is also safe inside a <script> element.
std::string script_string(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == '<' || c == '>' || c == '&') {
      std::array<char, 8> buffer{};
      g_snprintf(buffer.data(), buffer.size(), "\\u%04x", c);
      out += buffer.data();
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

}  // namespace

bool is_unreachable_error(const GError* error) {
  if (error == nullptr) return false;
  // Any resolver error means the name could not be found, so all of them count.
  if (error->domain == G_RESOLVER_ERROR) return true;
  if (error->domain == G_IO_ERROR) {
    switch (error->code) {
      case G_IO_ERROR_CONNECTION_REFUSED:
      case G_IO_ERROR_TIMED_OUT:
      case G_IO_ERROR_NETWORK_UNREACHABLE:
      case G_IO_ERROR_HOST_UNREACHABLE:
      case G_IO_ERROR_HOST_NOT_FOUND:
      case G_IO_ERROR_CONNECTION_CLOSED:
      case G_IO_ERROR_NOT_CONNECTED:
      case G_IO_ERROR_PROXY_FAILED:
        return true;
      default:
        return false;
    }
  }
  // Of WebKit's network errors, only transport and generic failure count; a cancelled load, for
  // one, does not.
  if (error->domain == WEBKIT_NETWORK_ERROR) {
    return error->code == WEBKIT_NETWORK_ERROR_TRANSPORT ||
           error->code == WEBKIT_NETWORK_ERROR_FAILED;
  }
  return false;
}

std::string offline_page_html(const OfflinePageText& text) {
  struct Values {
    // Each value is escaped once before filling. The icon becomes an img element only when a data
    // URL is given, otherwise nothing.
    std::string icon, app, site, retry;
  } values{text.icon_data_url.empty()
               ? std::string()
               : "<img alt=\"\" src=\"" + escape_html(text.icon_data_url) + "\">",
           escape_html(text.app_name), escape_html(text.site_name), script_string(text.retry_url)};
  // The unary plus turns the captureless lambda into the function pointer fill expects. The
  // returned views point into `values`, which lives until fill has returned.
  return fill(kTemplate, +[](std::string_view name, const void* data) -> std::string_view {
    const auto& v = *static_cast<const Values*>(data);
    if (name == "ICON") return v.icon;
    if (name == "APP") return v.app;
    if (name == "SITE") return v.site;
    if (name == "RETRY_JSON") return v.retry;
    return {};
  }, &values);
}

}  // namespace velto::shell
