#include "app/config/config_parser.h"

#include "app/config/record_decoder.h"
#include "util/json/json_tree.h"

namespace velto {

namespace {

using namespace config_decoding;

// Field table helpers: each binds a JSON key to a member of the record
// through the decoder of the member's type.
template <typename R, typename T, typename Decode>
Field<R> field_of(std::string_view name, bool required, T R::* member, Decode decode) {
  return {name, required,
          [name, member, decode](const json::Node& n, R& r) -> std::expected<void, Error> {
            auto v = decode(n, name);
            if (!v) return std::unexpected(v.error());
            r.*member = std::move(*v);
            return {};
          }};
}

template <typename R>
Field<R> boolean(std::string_view name, bool required, bool R::* member) {
  return field_of(name, required, member, decode_bool);
}

template <typename R>
Field<R> text(std::string_view name, bool required, std::string R::* member) {
  return field_of(name, required, member, decode_string);
}

template <typename R>
Field<R> number(std::string_view name, bool required, double R::* member) {
  return field_of(name, required, member, decode_number);
}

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
  auto entry = [](std::string_view name, T P::* member) {
    return field_of<P>(name, true, member, decode_value<T>);
  };
  static const std::vector<Field<P>> fields = {
      entry("macos", &P::on_macos),
      entry("linux", &P::on_linux),
      entry("windows", &P::on_windows),
  };
  return decode_record<P>(node, "struct PlatformSpecific", fields);
}

const std::vector<Field<WindowConfig>>& window_fields() {
  using W = WindowConfig;
  static const std::vector<Field<W>> fields = {
      text<W>("url", true, &W::url),
      boolean<W>("hide_title_bar", true, &W::hide_title_bar),
      boolean<W>("transparent_title_bar", false, &W::transparent_title_bar),
      boolean<W>("hide_window_decorations", false, &W::hide_window_decorations),
      boolean<W>("fullscreen", true, &W::fullscreen),
      boolean<W>("maximize", true, &W::maximize),
      number<W>("width", true, &W::width),
      number<W>("height", true, &W::height),
      boolean<W>("resizable", true, &W::resizable),
      text<W>("url_type", true, &W::url_type),
      boolean<W>("always_on_top", true, &W::always_on_top),
      boolean<W>("dark_mode", true, &W::dark_mode),
      boolean<W>("disabled_web_shortcuts", true, &W::disabled_web_shortcuts),
      text<W>("activation_shortcut", true, &W::activation_shortcut),
      boolean<W>("hide_on_close", true, &W::hide_on_close),
      boolean<W>("incognito", true, &W::incognito),
      boolean<W>("restore_last_url", false, &W::restore_last_url),
      boolean<W>("password_autosave", false, &W::password_autosave),
      {"title", false,
       [](const json::Node& n, W& w) -> std::expected<void, Error> {
         if (n.kind == json::Kind::Null) {
           w.title.reset();
           return {};
         }
         auto v = decode_string(n, "title");
         if (!v) return std::unexpected(v.error());
         w.title = std::move(*v);
         return {};
       }},
      boolean<W>("enable_wasm", true, &W::enable_wasm),
      boolean<W>("new_window", false, &W::new_window),
      boolean<W>("start_to_tray", true, &W::start_to_tray),
      boolean<W>("force_internal_navigation", false, &W::force_internal_navigation),
      text<W>("internal_url_regex", false, &W::internal_url_regex),
      boolean<W>("enable_find", false, &W::enable_find),
      field_of<W>("zoom", false, &W::zoom, decode_u32),
      number<W>("min_width", false, &W::min_width),
      number<W>("min_height", false, &W::min_height),
      boolean<W>("ignore_certificate_errors", false, &W::ignore_certificate_errors),
  };
  return fields;
}

const std::vector<Field<VeltoConfig>>& root_fields() {
  using V = VeltoConfig;
  static const std::vector<Field<V>> fields = {
      {"windows", true,
       [](const json::Node& n, V& v) -> std::expected<void, Error> {
         if (n.kind != json::Kind::Array) return type_error(n, "windows", "a sequence");
         v.windows.clear();
         // Every entry is decoded, so a check of the document hears of each
         // bad one; the first problem is the one reported.
         std::optional<Error> first_error;
         for (const auto& item : n.items) {
           auto window = decode_record<WindowConfig>(*item, "struct WindowConfig", window_fields());
           if (!window) {
             if (!first_error) first_error = window.error();
             if (!collected_issues()) break;
             continue;
           }
           v.windows.push_back(std::move(*window));
         }
         if (first_error) return std::unexpected(*first_error);
         return {};
       }},
      {"user_agent", true,
       [](const json::Node& n, V& v) -> std::expected<void, Error> {
         auto p = decode_platform_specific<std::string>(n);
         if (!p) return std::unexpected(p.error());
         v.user_agent = std::move(*p);
         return {};
       }},
      {"system_tray", true,
       [](const json::Node& n, V& v) -> std::expected<void, Error> {
         auto p = decode_platform_specific<bool>(n);
         if (!p) return std::unexpected(p.error());
         v.system_tray = *p;
         return {};
       }},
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
  if (!tree) return std::unexpected(ConfigParseError{tree.error().description});
  auto config = decode_record<VeltoConfig>(**tree, "struct VeltoConfig", root_fields());
  if (!config) return std::unexpected(ConfigParseError{config.error()});
  return std::move(*config);
}

}  // namespace velto
