#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace velto::url {

namespace detail {
struct UrlView;
class UrlAccess;
}  // namespace detail

// Why a text could not be read as a URL, e.g. "Invalid URL: relative URL without a base".
struct ParseError {
  std::string message;
};

// A parsed WHATWG URL. The object keeps the serialized form and the positions of its
// components, so every accessor is a view into href() and costs nothing.
class Url {
 public:
  const std::string& href() const { return href_; }           // full serialization
  std::string_view scheme() const;                              // "https" (no ':')
  std::string_view username() const;
  std::string_view password() const;
  // Serialized host ("[::1]" for IPv6); nullopt when the URL has no host; "" is
  // possible (file:///, "sc://").
  std::optional<std::string_view> host() const;
  // nullopt when absent; the parser drops a port equal to the scheme's default.
  std::optional<std::uint16_t> port() const { return port_; }
  std::string_view pathname() const;
  std::string_view search() const;  // "" or "?..." ("" also for an empty query)
  std::string_view hash() const;    // "" or "#..." ("" also for an empty fragment)
  bool is_special() const { return special_; }
  bool has_opaque_path() const { return opaque_path_; }

  // "https://example.com:8080", or "null" for an opaque origin.
  std::string origin() const;
  // True only for two equal tuple origins. An opaque origin is never the same as
  // another, and since each URL's opaque origin is a fresh one, not even its own.
  bool same_origin(const Url& other) const;

 private:
  friend class detail::UrlAccess;
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  std::string href_;
  std::size_t scheme_end_ = 0;        // position of the ':' after the scheme
  std::size_t username_begin_ = 0;
  std::size_t username_end_ = 0;
  std::size_t password_begin_ = 0;
  std::size_t password_end_ = 0;
  std::size_t host_begin_ = 0;
  std::size_t host_end_ = 0;
  std::size_t path_begin_ = 0;
  std::size_t path_end_ = 0;
  std::size_t query_begin_ = npos;     // position of '?', npos for a null query
  std::size_t fragment_begin_ = npos;  // position of '#', npos for a null fragment
  std::optional<std::uint16_t> port_;
  bool has_host_ = false;
  bool special_ = false;
  bool opaque_path_ = false;
};

std::expected<Url, ParseError> parse(std::string_view input);
std::expected<Url, ParseError> parse(std::string_view input, const Url& base);

}  // namespace velto::url
