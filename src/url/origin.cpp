#include "url/url.h"

namespace velto::url {
namespace {

bool has_tuple_origin_scheme(std::string_view scheme) {
  return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" ||
         scheme == "ftp";
}

std::string serialize_tuple_origin(const Url& url) {
  std::string out(url.scheme());
  out += "://";
  out += *url.host();
  if (url.port()) {
    out.push_back(':');
    out += std::to_string(*url.port());
  }
  return out;
}

// The URL whose origin this one shares: a blob URL takes its origin from the URL
// in its path when that is http or https; nullopt means an opaque origin.
std::optional<Url> origin_source(const Url& url) {
  if (url.scheme() == "blob") {
    auto inner = parse(url.pathname());
    if (inner && (inner->scheme() == "http" || inner->scheme() == "https")) return *inner;
    return std::nullopt;
  }
  if (has_tuple_origin_scheme(url.scheme())) return url;
  // file and every other scheme: a fresh opaque origin.
  return std::nullopt;
}

}  // namespace

std::string Url::origin() const {
  auto source = origin_source(*this);
  return source ? serialize_tuple_origin(*source) : "null";
}

bool Url::same_origin(const Url& other) const {
  auto mine = origin_source(*this);
  auto theirs = origin_source(other);
  if (!mine || !theirs) return false;
  return mine->scheme() == theirs->scheme() && mine->host() == theirs->host() &&
         mine->port() == theirs->port();
}

}  // namespace velto::url
