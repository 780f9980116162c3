/*
 * Answers --help and --version before start-up. It scans the arguments, reads the product name and
 * version from the embedded shell document, prints one of two texts and returns exit status 0.
 * With neither option it returns nothing, so start-up goes on.
 */
#include "app/setup/info_options.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "shell/app_context.h"
#include "shell/shell_config.h"

namespace velto {

std::optional<int> answer_info_options(int argc, char** argv, GResource* documents) {
  bool help = false;
  bool version = false;
  // Scanning stops at "--", so an option after it counts as an ordinary, ignored argument.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    help = help || arg == "--help" || arg == "-h";
    version = version || arg == "--version";
  }
  if (!help && !version) return std::nullopt;

  std::string product = argc > 0 ? argv[0] : "app";
  std::string number;
  if (auto text = shell::read_resource_text(documents, "/app/velto/documents/shell.json")) {
    if (auto config = shell::parse_shell_config(*text)) {
      product = config->product_name.value_or(config->identifier);
      number = config->version;
    }
  }
  // When both options are given, only the version line is printed.
  if (version) {
    std::printf("%s %s\n", product.c_str(), number.c_str());
    return 0;
  }
  const char* program = argc > 0 ? argv[0] : "app";
  std::printf(
      "Usage: %s [--help] [--version]\n"
      "\n"
      "%s: the website as a desktop app.  Started again while running, it brings\n"
      "the open window forward.  Other arguments are ignored.\n"
      "\n"
      "  -h, --help     show this help and exit\n"
      "  --version      show the version and exit\n",
      program, product.c_str());
  return 0;
}

}  // namespace velto
