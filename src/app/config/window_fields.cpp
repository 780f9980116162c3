/*
 * Builds, on first use, the table that pairs each window-entry JSON key with a required flag, the
 * WindowConfig member it fills, and the functions that decode it from the document and append it
 * to the page-visible object. Most entries come from the text, boolean and number helpers. The
 * title and zoom entries name their decoder and writer through field_of, because their members are
 * an optional string and a 32-bit unsigned number, which those helpers do not cover.
 */
#include "app/config/window_fields.h"

namespace velto {

using namespace config_decoding;

const std::vector<Field<WindowConfig>>& window_fields() {
  using W = WindowConfig;
  // A function-local static is built once on the first call, and every later call returns the same
  // vector; since C++11 that first initialization is thread-safe. Entries follow the WindowConfig
  // declaration order, which the header calls document order, so a new member needs a new entry
  // here at its matching position.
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
      field_of<W>("title", false, &W::title, decode_optional_string,
                  append_json_optional_string),
      boolean<W>("enable_wasm", true, &W::enable_wasm),
      boolean<W>("new_window", false, &W::new_window),
      boolean<W>("start_to_tray", true, &W::start_to_tray),
      boolean<W>("force_internal_navigation", false, &W::force_internal_navigation),
      text<W>("internal_url_regex", false, &W::internal_url_regex),
      boolean<W>("enable_find", false, &W::enable_find),
      field_of<W>("zoom", false, &W::zoom, decode_u32, append_json_u32),
      number<W>("min_width", false, &W::min_width),
      number<W>("min_height", false, &W::min_height),
      boolean<W>("ignore_certificate_errors", false, &W::ignore_certificate_errors),
  };
  return fields;
}

}  // namespace velto
