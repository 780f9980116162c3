// Turns a parsed record into a Url: the href text plus the positions of its parts.

#include "url/record.h"
#include "url/schemes.h"

namespace velto::url::detail {

// Appends each component in serialization order and records its offsets in href_ as it goes, so
// each offset is taken just before or just after the matching append; Url's accessors later slice
// href_ with these offsets.
Url UrlAccess::build(const UrlRecord& record) {
  Url url;
  std::string& out = url.href_;
  // The extra 16 bytes cover the separators and a port of up to five digits, so a typical URL is
  // built with one allocation.
  std::size_t size = record.scheme.size() + record.username.size() + record.password.size() +
                     record.path.size() + 16;
  if (record.host) size += record.host->size();
  if (record.query) size += record.query->size();
  if (record.fragment) size += record.fragment->size();
  out.reserve(size);

  out += record.scheme;
  url.scheme_end_ = out.size();
  out.push_back(':');
  url.special_ = is_special_scheme(record.scheme);
  url.opaque_path_ = record.opaque_path;

  if (record.host) {
    out += "//";
    url.has_host_ = true;
    url.username_begin_ = out.size();
    out += record.username;
    url.username_end_ = out.size();
    // The password range starts empty at the username's end and moves only when a password is
    // written, so a missing password reads as "".
    url.password_begin_ = url.password_end_ = out.size();
    // A username without a password writes only '@', as in "user@host"; with neither, no '@' is
    // written.
    if (!record.username.empty() || !record.password.empty()) {
      if (!record.password.empty()) {
        out.push_back(':');
        url.password_begin_ = out.size();
        out += record.password;
        url.password_end_ = out.size();
      }
      out.push_back('@');
    }
    url.host_begin_ = out.size();
    out += *record.host;
    url.host_end_ = out.size();
    if (record.port) {
      out.push_back(':');
      out += std::to_string(*record.port);
      url.port_ = record.port;
    }
  } else {
    // Without a host, the credential and host ranges all collapse to an empty range just after the
    // scheme's ':'.
    url.username_begin_ = url.username_end_ = out.size();
    url.password_begin_ = url.password_end_ = out.size();
    url.host_begin_ = url.host_end_ = out.size();
    // A path starting with an empty segment would read back as an authority.
    if (!record.opaque_path && record.path.size() > 1 && record.path[0] == '/' &&
        record.path[1] == '/') {
      // For example, scheme "web" with path "//x" gives "web:/.//x"; path_begin_ is taken after
      // the "/.", so pathname() still returns "//x".
      out += "/.";
    }
  }
  url.path_begin_ = out.size();
  out += record.path;
  url.path_end_ = out.size();
  if (record.query) {
    // query_begin_ points at the '?' itself and stays npos for a null query, which keeps a null
    // query apart from an empty "?".
    url.query_begin_ = out.size();
    out.push_back('?');
    out += *record.query;
  }
  if (record.fragment) {
    url.fragment_begin_ = out.size();
    out.push_back('#');
    out += *record.fragment;
  }
  return url;
}

UrlView UrlAccess::view(const Url& url) {
  UrlView view;
  std::string_view href = url.href_;
  view.scheme = url.scheme();
  view.username = url.username();
  view.password = url.password();
  view.host = url.host();
  view.port = url.port_;
  view.path = url.pathname();
  view.opaque_path = url.opaque_path_;
  // The query is sliced here rather than taken from search(), because search() returns "" for a
  // bare "?" and would lose the difference between an empty query and no query.
  if (url.query_begin_ != Url::npos) {
    std::size_t end = url.fragment_begin_ != Url::npos ? url.fragment_begin_ : href.size();
    view.query = href.substr(url.query_begin_ + 1, end - url.query_begin_ - 1);
  }
  return view;
}

}  // namespace velto::url::detail
