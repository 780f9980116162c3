#include "shell/bridge/page_bridge.h"

#include "shell/app.h"
#include "shell/gobject_ptr.h"
#include "shell/bridge/shell_commands.h"
#include "shell/bridge/web_extension/bridge_message.h"

namespace velto::shell {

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

  if (!app.capabilities().allows(window.label(), frame_uri, command)) {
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
