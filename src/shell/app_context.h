#pragma once

#include <gio/gio.h>

#include <expected>
#include <string>

#include "shell/bridge/capabilities.h"
#include "shell/gobject_ptr.h"
#include "shell/shell_config.h"

namespace velto::shell {

// Everything the application is made of before any window exists: the
// shell settings, the embedded documents and the packaged pages.
struct AppContext {
  ShellConfig shell_config;
  std::string capability_document;
  Capability shipped_capability;  // the capability document, parsed
  GResource* resources = nullptr;  // the app's embedded bundle (static, never freed)
};

struct AppDocuments {
  ShellConfig shell_config;
  GResource* resources = nullptr;
};

// Creates the context on a thread of its own with an 8 MiB stack and waits
// for it; the error text says which step failed.
std::expected<AppContext, std::string> create_context_on_thread(const AppDocuments& documents);

// Reads one embedded document as text.
std::expected<std::string, std::string> read_resource_text(GResource* resources,
                                                           const std::string& path);

}  // namespace velto::shell
