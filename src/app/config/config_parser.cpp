/*
 * Builds the field tables that turn the app config JSON into a VeltoConfig and runs them through
 * the generic record decoder. The root table gives windows, user_agent and system_tray their own
 * decoders. Windows decodes each array entry through the shared window table, and the other two go
 * through a per-platform record. The remaining keys bind plain strings and booleans. No field here
 * has a writer, so none of them is ever encoded for a page.
 */
#include "app/config/config_parser.h"

#include "app/config/record_decoder.h"
#include "app/config/window_fields.h"
#include "util/json/json_tree.h"

namespace velto {

namespace {

using namespace config_decoding;

// Declared only; just the bool and string specializations below exist, so a PlatformSpecific of
// any other type will not link.
template <typename T>
std::expected<T, Error> decode_value(const json::Node& node, std::string_view name);

template <>
std::expected<bool, Error> decode_value<bool>(const json::Node& node, std::string_view name) {
  return decode_bool(node, name);
}

template <>
std::expected<std::string, Error> decode_value<std::string>(const json::Node& node,
                                                           std::string_view name) {
  return decode_string(node, name);
}

template <typename T>
std::expected<PlatformSpecific<T>, Error> decode_platform_specific(const json::Node& node) {
  using P = PlatformSpecific<T>;
  // Every platform key is marked required, so a per-platform value must name all three platforms.
  auto entry = [](std::string_view name, T P::* member) {
    return field_of<P>(name, true, member, decode_value<T>);
  };
  // Built once per element type on first use and shared by later calls.
  static const std::vector<Field<P>> fields = {
      entry("macos", &P::on_macos),
      entry("linux", &P::on_linux),
      entry("windows", &P::on_windows),
  };
  return decode_record<P>(node, "struct PlatformSpecific", fields);
}

const std::vector<Field<VeltoConfig>>& root_fields() {
  using V = VeltoConfig;
  static const std::vector<Field<V>> fields = {
      {"windows", true,
       [](const json::Node& n, V& v) -> std::expected<void, Error> {
         if (n.kind != json::Kind::Array) return type_error(n, "windows", "a sequence");
         // Cleared so the result holds only the entries of this array.
         v.windows.clear();
         // Every entry is decoded, so a check of the document hears of each
         // bad one; the first problem is the one reported.
         std::optional<Error> first_error;
         for (const auto& item : n.items) {
           auto window = decode_record<WindowConfig>(*item, "struct WindowConfig", window_fields());
           if (!window) {
             if (!first_error) first_error = window.error();
             // Without a collector, the first bad entry ends the loop; with one, later entries are
             // still decoded so their issues are recorded too.
             if (!collected_issues()) break;
             continue;
           }
           v.windows.push_back(std::move(*window));
         }
         if (first_error) return std::unexpected(*first_error);
         return {};
       },
       nullptr},
      {"user_agent", true,
       [](const json::Node& n, V& v) -> std::expected<void, Error> {
         auto p = decode_platform_specific<std::string>(n);
         if (!p) return std::unexpected(p.error());
         v.user_agent = std::move(*p);
         return {};
       },
       nullptr},
      {"system_tray", true,
       [](const json::Node& n, V& v) -> std::expected<void, Error> {
         auto p = decode_platform_specific<bool>(n);
         if (!p) return std::unexpected(p.error());
         v.system_tray = *p;
         return {};
       },
       nullptr},
      text<V>("system_tray_path", true, &V::system_tray_path),
      text<V>("proxy_url", true, &V::proxy_url),
      text<V>("download_dir", false, &V::download_dir),
      boolean<V>("basic_auth", false, &V::basic_auth),
      boolean<V>("multi_instance", false, &V::multi_instance),
      boolean<V>("multi_window", false, &V::multi_window),
  };
  return fields;
}

}  // namespace

std::expected<VeltoConfig, ConfigParseError> parse_velto_config(std::string_view text) {
  auto tree = json::parse(text);
  // JSON syntax errors and decode errors both become a ConfigParseError holding just the message
  // text.
  if (!tree) return std::unexpected(ConfigParseError{tree.error().description});
  auto config = decode_record<VeltoConfig>(**tree, "struct VeltoConfig", root_fields());
  if (!config) return std::unexpected(ConfigParseError{config.error()});
  return std::move(*config);
}

}  // namespace velto
