#include "shell/bridge/page_bridge.h"

#include "shell/app.h"
#include "shell/gobject_ptr.h"
#include "shell/bridge/shell_commands.h"
#include "shell/bridge/web_extension/bridge_message.h"
#include "shell/window/local_pages.h"
#include "url/url.h"

namespace velto::shell {

namespace {

// A call comes from the document the web view last committed, or from none
// the bridge should serve: one that is already gone, or a foreign document
// claiming an address it is not showing.  The packaged pages' scheme has
// opaque URL origins, so for them scheme and host decide.
bool from_committed_document(std::string_view claimed_uri, std::string_view committed_uri) {
  auto claimed = url::parse(claimed_uri);
  auto committed = url::parse(committed_uri);
  if (!claimed || !committed) return false;
  if (claimed->same_origin(*committed)) return true;
  return is_local_page(*claimed) && is_local_page(*committed);
}

}  // namespace

bool handle_bridge_message(App& app, Window& window, WebKitUserMessage* message) {
  if (g_strcmp0(webkit_user_message_get_name(message), bridge::kInvokeMessage) != 0) return false;
  GVariant* parameters = webkit_user_message_get_parameters(message);
  if (parameters == nullptr || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sss)"))) {
    return false;
  }
  const char* command = nullptr;
  const char* args_json = nullptr;
  const char* frame_uri = nullptr;
  g_variant_get(parameters, "(&s&s&s)", &command, &args_json, &frame_uri);

  auto held = GObjectPtr<WebKitUserMessage>::ref(message);
  Invocation::Reply reply = [held](bool ok, const std::string& payload) {
    webkit_user_message_send_reply(
        held.get(), webkit_user_message_new(ok ? bridge::kReplyOk : bridge::kReplyError,
                                            g_variant_new("(s)", payload.c_str())));
  };

  if (window.showing_offline_page() ||
      !from_committed_document(frame_uri, window.committed_uri()) ||
      !app.capabilities().allows(window.label(), frame_uri, command)) {
    reply(false, std::string("Command ") + command + " not allowed by ACL");
    return true;
  }
  auto args = nlohmann::json::parse(args_json, nullptr, /*allow_exceptions=*/false);
  if (args.is_discarded()) {
    reply(false, std::string("invalid args for command ") + command + ": not JSON");
    return true;
  }
  Invocation invocation(command, std::move(args), window, std::move(reply));
  if (std::string_view(command).starts_with("plugin:")) {
    if (!run_shell_command(invocation)) {
      invocation.reject(std::string("Command ") + command + " not found");
    }
    return true;
  }
  if (!app.run_command(invocation)) invocation.reject(std::string("Command ") + command + " not found");
  return true;
}

}  // namespace velto::shell
