#pragma once

// The parser's working form of a URL and the read-only view of a parsed one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "url/url.h"

namespace velto::url::detail {

// A URL under construction. The path is kept serialized: for a list path it is "/"
// followed by each segment ("" for no segments, "/" for one empty segment); for an
// opaque path it is the opaque text itself.
struct UrlRecord {
  std::string scheme;
  std::string username;
  std::string password;
  std::optional<std::string> host;  // serialized host
  std::optional<std::uint16_t> port;
  std::string path;
  bool opaque_path = false;
  std::optional<std::string> query;
  std::optional<std::string> fragment;
};

// The components of an already parsed URL, as views into its href.
struct UrlView {
  std::string_view scheme;
  std::string_view username;
  std::string_view password;
  std::optional<std::string_view> host;
  std::optional<std::uint16_t> port;
  std::string_view path;
  bool opaque_path = false;
  std::optional<std::string_view> query;
};

class UrlAccess {
 public:
  static UrlView view(const Url& url);
  static Url build(const UrlRecord& record);
};

}  // namespace velto::url::detail
