// Build-time tool: checks an app's documents before they are compiled in,
// so that every mistake is reported at once, with where it is.
//
//   velto_check_documents --config <velto.json> --shell <shell.json>
//                         --capability <capability.json>
//                         [--known-permissions <capability.json>] [--stamp <file>]
//
// Prints one line per finding, "<document>:<line>:<column>: error|warning:
// `<field>`: <message>", and fails when any is an error.  The stamp file is
// written only when the documents pass.

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/check/document_check.h"

namespace {

std::optional<std::string> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> options;
  for (int i = 1; i + 1 < argc; i += 2) options[argv[i]] = argv[i + 1];
  if (!options.contains("--config") || !options.contains("--shell") ||
      !options.contains("--capability") || argc % 2 == 0) {
    std::fprintf(stderr,
                 "[Velto] usage: velto_check_documents --config <velto.json> --shell <shell.json> "
                 "--capability <capability.json> [--known-permissions <capability.json>] "
                 "[--stamp <file>]\n");
    return 2;
  }

  std::vector<std::string> also_known;
  if (options.contains("--known-permissions")) {
    if (auto shipped = read_file(options["--known-permissions"])) {
      also_known = velto::permissions_of(*shipped);
    }
  }

  using Check = std::function<std::vector<velto::json::Diagnostic>(std::string_view)>;
  const std::vector<std::pair<std::string, Check>> documents = {
      {options["--config"], velto::check_app_config},
      {options["--shell"], velto::check_shell_config},
      {options["--capability"],
       [&also_known](std::string_view text) { return velto::check_capability(text, also_known); }},
  };

  int errors = 0;
  int warnings = 0;
  for (const auto& [path, check] : documents) {
    auto text = read_file(path);
    if (!text) {
      std::fprintf(stderr, "[Velto] %s: error: the document cannot be read\n", path.c_str());
      ++errors;
      continue;
    }
    for (const velto::json::Diagnostic& finding : check(*text)) {
      const bool error = finding.severity == velto::json::Diagnostic::Severity::Error;
      (error ? errors : warnings)++;
      const std::string field = finding.field.empty() ? "" : "`" + finding.field + "`: ";
      std::fprintf(stderr, "[Velto] %s:%zu:%zu: %s: %s%s\n", path.c_str(), finding.position.line,
                   finding.position.column, error ? "error" : "warning", field.c_str(),
                   finding.message.c_str());
    }
  }
  if (errors > 0) {
    std::fprintf(stderr, "[Velto] %d error%s in the app's documents\n", errors,
                 errors == 1 ? "" : "s");
    return 1;
  }
  if (options.contains("--stamp")) {
    std::ofstream stamp(options["--stamp"]);
    stamp << warnings << " warnings\n";
  }
  return 0;
}
