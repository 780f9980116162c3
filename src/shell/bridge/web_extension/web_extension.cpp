// Runs inside every web process.  Top-level documents get the page bridge
// global `__SHELL__`; subframes never do, and the same-origin policy keeps
// frames of other sites away from their parent's.  Each document's global
// is bound to the address that document was created with, and every call
// through it carries that address, so the UI process judges a call by the
// document that made it.

#include <webkit2/webkit-web-extension.h>

#include <map>
#include <memory>
#include <string>

#include "shell/bridge/web_extension/bridge_message.h"
#include "shell/gobject_ptr.h"

namespace {

using velto::shell::GObjectPtr;

WebKitWebExtension* g_extension = nullptr;

// Builds the frozen global from one native function, `post`.
constexpr const char* kBridgeFactory = R"JS((function (post) {
  'use strict';
  const invoke = (command, args) => new Promise((resolve, reject) => {
    let json;
    try {
      json = JSON.stringify(args === undefined ? null : args);
    } catch (error) {
      reject('Arguments of ' + String(command) + ' are not JSON: ' + error);
      return;
    }
    post(String(command), json === undefined ? 'null' : json, resolve, reject);
  });
  const windowCommand = (name, args) => invoke('plugin:window|' + name, args || {});
  const currentWindow = Object.freeze({
    isFullscreen: () => windowCommand('is_fullscreen'),
    setFullscreen: (fullscreen) => windowCommand('set_fullscreen', { value: !!fullscreen }),
    startDragging: () => windowCommand('start_dragging'),
    toggleMaximize: () => windowCommand('toggle_maximize'),
    maximize: () => windowCommand('maximize'),
    minimize: () => windowCommand('minimize'),
    close: () => windowCommand('close'),
    setResizable: (resizable) => windowCommand('set_resizable', { value: !!resizable }),
    theme: () => windowCommand('theme'),
  });
  const currentWebview = Object.freeze({
    toggleDevtools: () => invoke('plugin:webview|toggle_devtools', {}),
    print: () => invoke('plugin:webview|print', {}),
  });
  const bridge = Object.freeze({
    core: Object.freeze({ invoke }),
    window: Object.freeze({ getCurrentWindow: () => currentWindow }),
    webview: Object.freeze({ getCurrentWebview: () => currentWebview }),
  });
  Object.defineProperty(window, '__SHELL__', {
    value: bridge, writable: false, configurable: false, enumerable: false,
  });
}))JS";

// What one document's `post` knows of the document it was made for.  Fixed
// when the document's global is set up and never read again at call time: at
// call time the page's address is that of whatever navigation is in flight,
// which a foreign document can start (and stop) to borrow the site's origin.
// A function kept from an earlier document keeps its own document's address.
struct DocumentIdentity {
  guint64 page_id;
  std::string uri;
};

// The promise's two functions, held until the UI process answers.
struct PendingCall {
  GObjectPtr<JSCValue> resolve;
  GObjectPtr<JSCValue> reject;
};

void settle(std::unique_ptr<PendingCall> call, WebKitUserMessage* reply, const char* error) {
  JSCContext* context = jsc_value_get_context(call->resolve.get());
  if (reply != nullptr &&
      g_strcmp0(webkit_user_message_get_name(reply), velto::bridge::kReplyOk) == 0) {
    const char* json = "null";
    GVariant* parameters = webkit_user_message_get_parameters(reply);
    if (parameters != nullptr) g_variant_get(parameters, "(&s)", &json);
    g_autoptr(JSCValue) value = jsc_value_new_from_json(context, json);
    g_autoptr(JSCValue) result =
        jsc_value_function_call(call->resolve.get(), JSC_TYPE_VALUE, value, G_TYPE_NONE);
  } else {
    const char* text = error;
    GVariant* parameters = reply ? webkit_user_message_get_parameters(reply) : nullptr;
    if (parameters != nullptr) g_variant_get(parameters, "(&s)", &text);
    g_autoptr(JSCValue) result = jsc_value_function_call(
        call->reject.get(), G_TYPE_STRING, text ? text : "Bridge failure", G_TYPE_NONE);
  }
}

void on_reply(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<PendingCall> call(static_cast<PendingCall*>(data));
  g_autoptr(GError) error = nullptr;
  g_autoptr(WebKitUserMessage) reply =
      webkit_web_page_send_message_to_view_finish(WEBKIT_WEB_PAGE(source), result, &error);
  settle(std::move(call), reply, error ? error->message : nullptr);
}

void post(const char* command, const char* json, JSCValue* resolve, JSCValue* reject,
          gpointer identity_data) {
  const DocumentIdentity* identity =
      static_cast<const std::shared_ptr<DocumentIdentity>*>(identity_data)->get();
  auto call = std::make_unique<PendingCall>(
      PendingCall{GObjectPtr<JSCValue>::ref(resolve), GObjectPtr<JSCValue>::ref(reject)});
  WebKitWebPage* page = webkit_web_extension_get_page(g_extension, identity->page_id);
  if (page == nullptr) {
    settle(std::move(call), nullptr, "The page is gone");
    return;
  }
  WebKitUserMessage* message = webkit_user_message_new(
      velto::bridge::kInvokeMessage, g_variant_new("(sss)", command ? command : "",
                                                   json ? json : "null", identity->uri.c_str()));
  // The reply handler takes the call back.
  webkit_web_page_send_message_to_view(page, message, nullptr, &on_reply, call.release());
}

// The identity each page's newest bridge was made with.  A popup's first
// document (the empty one window.open starts with) hands its window object
// to the same-origin page it then loads; the bridge already on that window
// object stays, so it must learn the new document's address.
std::map<guint64, std::weak_ptr<DocumentIdentity>>& newest_identities() {
  static std::map<guint64, std::weak_ptr<DocumentIdentity>> identities;
  return identities;
}

void on_window_object_cleared(WebKitScriptWorld* world, WebKitWebPage* page, WebKitFrame* frame,
                              gpointer) {
  if (!webkit_frame_is_main_frame(frame)) return;
  // The signal runs as the frame's new document is set up, before any of
  // its scripts: the frame's address now is that document's own (the
  // committed one, never a provisional navigation's).
  const char* uri = webkit_frame_get_uri(frame);
  if (uri != nullptr && g_str_has_prefix(uri, velto::bridge::kNoBridgeScheme)) return;
  const guint64 page_id = webkit_web_page_get_id(page);
  g_autoptr(JSCContext) context = webkit_frame_get_js_context_for_script_world(frame, world);
  g_autoptr(JSCValue) existing = jsc_context_get_value(context, "__SHELL__");
  if (existing != nullptr && jsc_value_is_object(existing)) {
    // Only a window object kept across a same-origin load has one already:
    // no script of the new document has run yet.
    if (auto identity = newest_identities()[page_id].lock()) identity->uri = uri ? uri : "";
    return;
  }
  auto identity = std::make_shared<DocumentIdentity>(DocumentIdentity{page_id, uri ? uri : ""});
  newest_identities()[page_id] = identity;
  g_autoptr(JSCValue) factory = jsc_context_evaluate(context, kBridgeFactory, -1);
  g_autoptr(JSCValue) native = jsc_value_new_function(
      context, "post", G_CALLBACK(&post), new std::shared_ptr<DocumentIdentity>(identity),
      +[](gpointer data) { delete static_cast<std::shared_ptr<DocumentIdentity>*>(data); },
      G_TYPE_NONE, 4, G_TYPE_STRING, G_TYPE_STRING, JSC_TYPE_VALUE, JSC_TYPE_VALUE);
  g_autoptr(JSCValue) result =
      jsc_value_function_call(factory, JSC_TYPE_VALUE, native, G_TYPE_NONE);
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize_with_user_data(
    WebKitWebExtension* extension, GVariant* user_data) {
  g_extension = extension;
  gboolean with_global_shell = TRUE;
  if (user_data != nullptr && g_variant_is_of_type(user_data, G_VARIANT_TYPE_BOOLEAN)) {
    with_global_shell = g_variant_get_boolean(user_data);
  }
  if (!with_global_shell) return;
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared",
                   G_CALLBACK(&on_window_object_cleared), nullptr);
}
