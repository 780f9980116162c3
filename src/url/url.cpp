/*
 * Implements Url's accessors as slices of href_, using the offsets that UrlAccess::build recorded,
 * and provides the two parse entry points. Both entry points run the record parser, one without a
 * base and one with a view of the base, and then serialize the result into a Url. A parser failure
 * becomes a ParseError whose message is the parser's reason prefixed with "Invalid URL: ".
 */
#include "url/url.h"

#include "url/parser.h"
#include "url/record.h"

namespace velto::url {

std::string_view Url::scheme() const { return std::string_view(href_).substr(0, scheme_end_); }

std::string_view Url::username() const {
  return std::string_view(href_).substr(username_begin_, username_end_ - username_begin_);
}

std::string_view Url::password() const {
  return std::string_view(href_).substr(password_begin_, password_end_ - password_begin_);
}

std::optional<std::string_view> Url::host() const {
  if (!has_host_) return std::nullopt;
  return std::string_view(href_).substr(host_begin_, host_end_ - host_begin_);
}

std::string_view Url::pathname() const {
  return std::string_view(href_).substr(path_begin_, path_end_ - path_begin_);
}

std::string_view Url::search() const {
  if (query_begin_ == npos) return {};
  std::size_t end = fragment_begin_ != npos ? fragment_begin_ : href_.size();
  // A bare "?" gives end - query_begin_ == 1, so search() returns "" for it, the same as for no
  // query.
  if (end - query_begin_ <= 1) return {};
  return std::string_view(href_).substr(query_begin_, end - query_begin_);
}

std::string_view Url::hash() const {
  // A bare trailing "#" also gives "", the same as no fragment.
  if (fragment_begin_ == npos || href_.size() - fragment_begin_ <= 1) return {};
  return std::string_view(href_).substr(fragment_begin_);
}

namespace {

std::expected<Url, ParseError> finish(std::expected<detail::UrlRecord, std::string> record) {
  if (!record) return std::unexpected(ParseError{"Invalid URL: " + record.error()});
  return detail::UrlAccess::build(*record);
}

}  // namespace

std::expected<Url, ParseError> parse(std::string_view input) {
  return finish(detail::parse_record(input, nullptr));
}

std::expected<Url, ParseError> parse(std::string_view input, const Url& base) {
  // The view borrows base's href_, which stays alive for the whole parse call.
  detail::UrlView view = detail::UrlAccess::view(base);
  return finish(detail::parse_record(input, &view));
}

}  // namespace velto::url
