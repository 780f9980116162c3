/*
 * Cross-checks the JSON schema against window_fields(), the field table the parser uses. Every
 * window property must be described, and the known and required sets must be equal. It also checks
 * that each shipped config's $schema names an existing file, and that the demo config parses as
 * local pages.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "app/config/config_parser.h"
#include "app/config/window_fields.h"

namespace velto {
namespace {

// Reads a whole file from the source tree. A missing file yields an empty string, on which
// nlohmann::json::parse throws, failing the test.
std::string read_source_file(const std::string& relative) {
  std::ifstream file(std::string(VELTO_SOURCE_DIR) + "/" + relative);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Editors check configs against the schema; it must name exactly the
// fields the parser reads, and require exactly those the parser requires.
TEST(ConfigSchema, DescribesEveryWindowFieldTheParserReads) {
  const auto schema = nlohmann::json::parse(read_source_file("config/velto.schema.json"));
  const auto& window = schema["properties"]["windows"]["items"];
  std::set<std::string> described, required_in_schema, known, required_by_parser;
  // Every schema property must carry a description.
  for (const auto& [name, property] : window["properties"].items()) {
    EXPECT_TRUE(property.contains("description")) << name;
    described.insert(name);
  }
  for (const auto& name : window["required"]) required_in_schema.insert(name.get<std::string>());
  for (const auto& field : window_fields()) {
    known.insert(std::string(field.name));
    if (field.required) required_by_parser.insert(std::string(field.name));
  }
  // Set equality fails both on a parser field missing from the schema and on a schema property the
  // parser does not read.
  EXPECT_EQ(described, known);
  EXPECT_EQ(required_in_schema, required_by_parser);
}

TEST(ConfigSchema, TheShippedConfigsPointAtIt) {
  for (const char* path : {"config/velto.json", "examples/demo/velto.json"}) {
    const auto config = nlohmann::json::parse(read_source_file(path));
    // value() returns "" when $schema is absent. The path is resolved relative to the config's own
    // directory, e.g. "examples/demo/" plus the schema path.
    const std::string schema = config.value("$schema", "");
    std::ifstream target(std::string(VELTO_SOURCE_DIR) + "/" +
                         std::string(path).substr(0, std::string(path).rfind('/') + 1) + schema);
    EXPECT_TRUE(target.good()) << path << " points at " << schema;
  }
}

TEST(DemoConfig, ParsesAsPackagedPages) {
  auto config = parse_velto_config(read_source_file("examples/demo/velto.json"));
  ASSERT_TRUE(config) << config.error().description;
  const WindowConfig& window = config->windows.front();
  EXPECT_EQ(window.url_type, "local");
  EXPECT_EQ(window.url, "index.html");
  EXPECT_TRUE(window.enable_find);
  EXPECT_TRUE(window.new_window);
}

}  // namespace
}  // namespace velto
