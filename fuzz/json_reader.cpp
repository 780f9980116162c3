// The JSON reader behind the config documents: any bytes give a tree or a syntax
// error, never a crash, and deep nesting never exhausts the stack.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "util/json/json_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto tree = velto::json::parse(text);
  if (!tree) (void)tree.error().description.size();
  return 0;
}
