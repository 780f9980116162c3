#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <optional>
#include <string>

#include "shell/app_context.h"
#include "shell/gobject_ptr.h"

namespace velto::shell {

// The web contexts windows share: one with storage that survives a restart,
// and one private context whose data dies with the run.
class WebContexts {
 public:
  WebContexts(const AppContext& context, std::string local_data_dir);

  WebKitWebContext* persistent();
  WebKitWebContext* ephemeral();
  // The context a window of the site uses: the private one for incognito.
  WebKitWebContext* for_window(bool incognito) { return incognito ? ephemeral() : persistent(); }
  // Every context sends its traffic through this proxy from now on.
  void set_proxy(const std::string& proxy_url);
  // Runs for every context when it is made (both may be made later on).
  void on_context_created(std::function<void(WebKitWebContext*)> hook) {
    on_created_ = std::move(hook);
  }

 private:
  void prepare(WebKitWebContext* context);
  std::string installed_extension_dir() const;

  const AppContext& app_context_;
  std::string local_data_dir_;
  GObjectPtr<WebKitWebContext> persistent_;
  GObjectPtr<WebKitWebContext> ephemeral_;
  std::optional<std::string> proxy_url_;
  std::function<void(WebKitWebContext*)> on_created_;
};

}  // namespace velto::shell
