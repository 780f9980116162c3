#include "url/url_pattern.h"

#include <optional>

#include "url/host.h"
#include "url/schemes.h"

namespace velto::url {
namespace {

// Each field is compared directly with a Url accessor, so it holds the canonical form; port is
// nullopt when it is absent or equal to the scheme's default, as Url::port() is.
struct Pattern {
  std::string scheme;
  std::string host;  // serialized, as Url::host() gives it
  std::optional<std::uint16_t> port;
  std::string path;  // without the trailing '*'
  bool path_prefix = false;
};

bool is_ascii_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// Characters with a meaning of their own in URL patterns (wildcards, groups,
// modifiers). A capability pattern is literal apart from the path's final '*'.
bool is_pattern_character(char c) {
  return c == '*' || c == '?' || c == '(' || c == ')' || c == '{' || c == '}' || c == '+';
}

std::string quoted(char c) { return std::string("'") + c + "'"; }

std::expected<Pattern, std::string> parse_pattern(std::string_view text) {
  // Every error quotes the whole pattern text before the reason.
  auto fail = [text](const std::string& why) -> std::unexpected<std::string> {
    return std::unexpected("Invalid URL pattern \"" + std::string(text) + "\": " + why);
  };
  Pattern pattern;

  std::size_t separator = text.find("://");
  if (separator == std::string_view::npos) return fail("expected a scheme followed by \"://\"");
  std::string_view scheme = text.substr(0, separator);
  if (scheme.empty() || !is_ascii_alpha(scheme[0])) return fail("the scheme must be literal");
  for (char c : scheme) {
    if (!is_ascii_alpha(c) && !is_ascii_digit(c) && c != '+' && c != '-' && c != '.') {
      return fail("the scheme must be literal, found " + quoted(c));
    }
    pattern.scheme.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }

  // Authority: a literal host with "\:" for ':', then an optional ":port".
  std::string_view rest = text.substr(separator + 3);
  std::string host;
  std::optional<std::string> port_digits;
  // Inside an IPv6 literal a bare ':' would be taken as the port separator, so it must be written
  // escaped: "[\:\:1]" gives the host text "[::1]".
  bool inside_brackets = false;
  std::size_t i = 0;
  for (; i < rest.size() && rest[i] != '/'; ++i) {
    char c = rest[i];
    // After a ':' outside brackets, every character up to the first '/' belongs to the port.
    if (port_digits) {
      if (!is_ascii_digit(c)) return fail("the port must be digits only, found " + quoted(c));
      port_digits->push_back(c);
      continue;
    }
    if (c == '\\') {
      if (i + 1 < rest.size() && rest[i + 1] == ':') {
        host.push_back(':');
        ++i;
        continue;
      }
      return fail("only \"\\:\" may be escaped in the host");
    }
    if (c == ':') {
      if (inside_brackets) return fail("a ':' inside the host must be written \"\\:\"");
      port_digits.emplace();
      continue;
    }
    if (is_pattern_character(c) || c == '#') {
      return fail("the host must be literal, found " + quoted(c));
    }
    if (c == '@') return fail("credentials are not allowed");
    if (c == '[') inside_brackets = true;
    if (c == ']') inside_brackets = false;
    host.push_back(c);
  }
  // Reaching the end without finding '/' means there is no path; otherwise i now indexes the first
  // '/'.
  if (i == rest.size()) return fail("expected a path starting with \"/\" after the host");
  if (host.empty()) return fail("the host is empty");
  const bool special = detail::is_special_scheme(pattern.scheme);
  auto parsed_host = detail::parse_host(host, !special);
  if (!parsed_host) return fail("invalid host \"" + host + "\" (" + parsed_host.error() + ")");
  // An empty result from the host parser is rejected only for special schemes.
  if (special && parsed_host->empty()) return fail("the host is empty");
  pattern.host = std::move(*parsed_host);
  if (port_digits) {
    if (port_digits->empty()) return fail("the port is empty");
    // Accumulating in 32 bits and checking after each digit stops long digit strings from
    // overflowing: "65536" fails at its last digit, and "00080" gives 80.
    std::uint32_t port = 0;
    for (char d : *port_digits) {
      port = port * 10 + static_cast<std::uint32_t>(d - '0');
      if (port > 65535) return fail("the port is out of range");
    }
    if (detail::default_port(pattern.scheme) != port) {
      pattern.port = static_cast<std::uint16_t>(port);
    }
  }

  // Path: literal, "\:" for ':', and at most one '*', at its end.
  std::string_view path = rest.substr(i);
  std::string literal;
  for (std::size_t k = 0; k < path.size(); ++k) {
    char c = path[k];
    if (c == '*' && k + 1 == path.size()) {
      pattern.path_prefix = true;
      break;
    }
    if (c == '\\') {
      if (k + 1 < path.size() && path[k + 1] == ':') {
        literal.push_back(':');
        ++k;
        continue;
      }
      return fail("only \"\\:\" may be escaped in the path");
    }
    if (c == ':') return fail("a ':' in the path must be written \"\\:\"");
    if (c == '*') return fail("'*' is only allowed at the end of the path");
    if (c == '?' || c == '#') return fail("a query or fragment is not allowed");
    if (is_pattern_character(c)) return fail("the path must be literal, found " + quoted(c));
    literal.push_back(c);
  }
  // Compare paths in the form the URL parser gives them (percent-encoding, dots).
  auto canonical = parse(pattern.scheme + "://" + pattern.host + literal);
  if (!canonical || canonical->has_opaque_path()) return fail("invalid path");
  pattern.path = std::string(canonical->pathname());
  return pattern;
}

}  // namespace

std::expected<void, std::string> validate_pattern(std::string_view pattern) {
  auto parsed = parse_pattern(pattern);
  if (!parsed) return std::unexpected(parsed.error());
  return {};
}

bool pattern_matches(std::string_view pattern_text, const Url& url) {
  auto pattern = parse_pattern(pattern_text);
  // A pattern that fails to parse matches no URL.
  if (!pattern) return false;
  auto host = url.host();
  // A URL with no host never matches, because every parsed pattern has one.
  if (url.scheme() != pattern->scheme || !host || *host != pattern->host ||
      url.port() != pattern->port || url.has_opaque_path()) {
    return false;
  }
  std::string_view path = url.pathname();
  return pattern->path_prefix ? path.starts_with(pattern->path) : path == pattern->path;
}

std::expected<std::string, std::string> origin_pattern(const Url& url) {
  auto host = url.host();
  // An empty host is refused before the scheme is checked, so it gets the hostname error.
  if (!host || host->empty()) return std::unexpected("Remote IPC requires a hostname");
  if (url.scheme() != "http" && url.scheme() != "https") {
    return std::unexpected("Remote IPC requires a literal HTTP or HTTPS origin");
  }
  // A host containing pattern characters or a backslash would be read as pattern syntax, so it is
  // refused.
  if (host->find_first_of("*?(){}\\") != std::string_view::npos) {
    return std::unexpected("Remote IPC requires a literal HTTP or HTTPS origin");
  }
  std::string pattern(url.scheme());
  pattern += "://";
  for (char c : *host) {
    // Escaping each ':' turns an IPv6 host like "[::1]" into "[\:\:1]".
    if (c == ':') pattern += '\\';
    pattern += c;
  }
  // Url::port() is nullopt for a default port, so a default port never appears in the pattern.
  if (url.port()) pattern += ":" + std::to_string(*url.port());
  pattern += "/*";
  // The built text is checked again, so any returned pattern is one that validate_pattern and
  // pattern_matches accept.
  if (auto valid = validate_pattern(pattern); !valid) return std::unexpected(valid.error());
  return pattern;
}

}  // namespace velto::url
