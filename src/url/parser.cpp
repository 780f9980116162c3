#include "url/parser.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "url/host.h"
#include "url/path.h"
#include "url/percent_encoding.h"
#include "url/schemes.h"
#include "url/utf8.h"

namespace velto::url::detail {
namespace {

constexpr int kEof = -1;

enum class State {
  scheme_start,
  scheme,
  no_scheme,
  special_relative_or_authority,
  path_or_authority,
  relative,
  relative_slash,
  special_authority_slashes,
  special_authority_ignore_slashes,
  authority,
  host,
  port,
  file,
  file_slash,
  file_host,
  path_start,
  path,
  opaque_path,
  query,
  fragment,
};

// The code points that end a run of ordinary text in each state; one bit per state.
enum class Stops : std::uint8_t {
  none = 0,
  authority = 1,          // @ / ? #
  special_authority = 2,  // @ / ? # backslash
  host = 4,               // : / ? # [ ]
  special_host = 8,       // : / ? # [ ] backslash
  path = 16,              // / ? #
  special_path = 32,      // / ? # backslash
  opaque_path = 64,       // ? #
  query = 128,            // #
};

constexpr std::array<std::uint8_t, 256> build_stop_table() {
  std::array<std::uint8_t, 256> table{};
  auto add = [&table](std::string_view chars, Stops stops) {
    for (char c : chars) table[static_cast<unsigned char>(c)] |= static_cast<std::uint8_t>(stops);
  };
  add("@/?#", Stops::authority);
  add("@/?#\\", Stops::special_authority);
  add(":/?#[]", Stops::host);
  add(":/?#[]\\", Stops::special_host);
  add("/?#", Stops::path);
  add("/?#\\", Stops::special_path);
  add("?#", Stops::opaque_path);
  add("#", Stops::query);
  return table;
}

constexpr std::array<std::uint8_t, 256> kStopTable = build_stop_table();

bool is_ascii_alpha(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(int c) { return c >= '0' && c <= '9'; }
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool is_c0_or_space(char c) { return static_cast<unsigned char>(c) <= 0x20; }
bool is_tab_or_newline(char c) { return c == '\t' || c == '\n' || c == '\r'; }

// True when any byte is >= 0x80; eight bytes at a time.
bool has_non_ascii(std::string_view text) {
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    if (word & 0x8080808080808080ull) return true;
  }
  for (; i < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) >= 0x80) return true;
  }
  return false;
}

bool has_tab_or_newline(std::string_view text) {
  return std::memchr(text.data(), '\t', text.size()) || std::memchr(text.data(), '\n', text.size()) ||
         std::memchr(text.data(), '\r', text.size());
}

// Leading and trailing C0 controls and spaces go, and so do tabs and newlines
// anywhere; ill-formed UTF-8 becomes U+FFFD. Only copies when something changes.
std::string_view clean_input(std::string_view input, std::string& storage) {
  while (!input.empty() && is_c0_or_space(input.front())) input.remove_prefix(1);
  while (!input.empty() && is_c0_or_space(input.back())) input.remove_suffix(1);
  if (input.empty()) return input;
  if (has_tab_or_newline(input)) {
    storage.reserve(input.size());
    for (char c : input) {
      if (!is_tab_or_newline(c)) storage.push_back(c);
    }
    input = storage;
  }
  if (has_non_ascii(input) && !is_valid_utf8(input)) {
    storage = to_valid_utf8(input);
    input = storage;
  }
  return input;
}

void copy_authority(UrlRecord& url, const UrlView& base) {
  url.username = base.username;
  url.password = base.password;
  if (base.host) url.host = std::string(*base.host);
  url.port = base.port;
}

class Parser {
 public:
  Parser(std::string_view input, const UrlView* base) : in_(input), base_(base) {}

  std::expected<UrlRecord, std::string> run();

 private:
  int at(std::ptrdiff_t i) const {
    return i >= 0 && static_cast<std::size_t>(i) < in_.size() ? static_cast<unsigned char>(in_[i])
                                                               : kEof;
  }
  std::string_view remaining() const {
    std::size_t from = static_cast<std::size_t>(p_ + 1);
    return from <= in_.size() ? in_.substr(from) : std::string_view{};
  }
  bool is_slash(int c) const { return c == '/' || (special_ && c == '\\'); }
  // Position of the first of `stops` at or after the current position (or the end);
  // lets the text states take a whole run of ordinary code points at once.
  std::size_t run_end(Stops stops) const {
    const std::uint8_t bit = static_cast<std::uint8_t>(stops);
    const char* data = in_.data();
    std::size_t end = static_cast<std::size_t>(p_);
    while (end < in_.size() && !(kStopTable[static_cast<unsigned char>(data[end])] & bit)) ++end;
    return end;
  }
  // Encodes the run from the current position up to the first of `stops` into `out`,
  // leaving the position on the run's last code point. One pass, copying the spans
  // that need no encoding whole.
  void take_run(Stops stops, EncodeSet set, std::string& out) {
    const std::uint8_t stop_bit = static_cast<std::uint8_t>(stops);
    const char* data = in_.data();
    std::size_t i = static_cast<std::size_t>(p_);
    std::size_t run = i;
    for (; i < in_.size(); ++i) {
      unsigned char byte = static_cast<unsigned char>(data[i]);
      if (kStopTable[byte] & stop_bit) break;
      if (in_encode_set(byte, set)) {
        out.append(data + run, i - run);
        percent_encode_byte(byte, set, out);
        run = i + 1;
      }
    }
    out.append(data + run, i - run);
    p_ = static_cast<std::ptrdiff_t>(i) - 1;
  }
  void set_scheme(std::string scheme) {
    url_.scheme = std::move(scheme);
    special_ = is_special_scheme(url_.scheme);
    file_ = url_.scheme == "file";
  }

  std::string_view in_;
  const UrlView* base_;
  UrlRecord url_;
  bool special_ = false;
  bool file_ = false;
  std::ptrdiff_t p_ = 0;
};

std::expected<UrlRecord, std::string> Parser::run() {
  State state = State::scheme_start;
  std::string buffer;
  bool at_sign_seen = false;
  bool inside_brackets = false;
  bool password_token_seen = false;
  bool segment_open = false;
  std::size_t segment_start = 0;
  const auto n = static_cast<std::ptrdiff_t>(in_.size());

  for (p_ = 0;; ++p_) {
    const int c = at(p_);
    switch (state) {
      // The first code point: a letter starts a scheme, anything else means no scheme.
      case State::scheme_start:
        if (is_ascii_alpha(c)) {
          buffer.push_back(ascii_lower(static_cast<char>(c)));
          state = State::scheme;
        } else {
          state = State::no_scheme;
          --p_;
        }
        break;

      // Letters, digits, "+", "-" and "." up to the ":" that ends the scheme.
      case State::scheme:
        if (is_ascii_alpha(c) || is_ascii_digit(c) || c == '+' || c == '-' || c == '.') {
          buffer.push_back(ascii_lower(static_cast<char>(c)));
          while (true) {
            int next = at(p_ + 1);
            if (!(is_ascii_alpha(next) || is_ascii_digit(next) || next == '+' || next == '-' ||
                  next == '.')) {
              break;
            }
            buffer.push_back(ascii_lower(static_cast<char>(next)));
            ++p_;
          }
        } else if (c == ':') {
          set_scheme(std::move(buffer));
          buffer.clear();
          if (file_) {
            state = State::file;
          } else if (special_ && base_ && base_->scheme == url_.scheme) {
            state = State::special_relative_or_authority;
          } else if (special_) {
            state = State::special_authority_slashes;
          } else if (remaining().starts_with('/')) {
            state = State::path_or_authority;
            ++p_;
          } else {
            url_.opaque_path = true;
            state = State::opaque_path;
          }
        } else {
          // Not a scheme after all: start over without one.
          buffer.clear();
          state = State::no_scheme;
          p_ = -1;
        }
        break;

      // No scheme of its own: only a base URL can give the input a meaning.
      case State::no_scheme:
        if (!base_) return std::unexpected("relative URL without a base");
        if (base_->opaque_path && c != '#') {
          return std::unexpected("relative URL against a base with an opaque path");
        }
        if (base_->opaque_path) {
          set_scheme(std::string(base_->scheme));
          url_.path = base_->path;
          url_.opaque_path = true;
          if (base_->query) url_.query = std::string(*base_->query);
          url_.fragment.emplace();
          state = State::fragment;
        } else if (base_->scheme != "file") {
          state = State::relative;
          --p_;
        } else {
          state = State::file;
          --p_;
        }
        break;

      // After a special scheme that matches the base's: "//" starts an authority.
      case State::special_relative_or_authority:
        if (c == '/' && remaining().starts_with('/')) {
          state = State::special_authority_ignore_slashes;
          ++p_;
        } else {
          state = State::relative;
          --p_;
        }
        break;

      // After "scheme:/": a second "/" starts an authority, else a path.
      case State::path_or_authority:
        if (c == '/') {
          state = State::authority;
        } else {
          state = State::path;
          --p_;
        }
        break;

      // Relative to the base: inherit what the input does not replace.
      case State::relative:
        set_scheme(std::string(base_->scheme));
        if (is_slash(c)) {
          state = State::relative_slash;
        } else {
          copy_authority(url_, *base_);
          url_.path = base_->path;
          if (base_->query) url_.query = std::string(*base_->query);
          if (c == '?') {
            url_.query.emplace();
            state = State::query;
          } else if (c == '#') {
            url_.fragment.emplace();
            state = State::fragment;
          } else if (c != kEof) {
            url_.query.reset();
            shorten_path(url_.path, file_);
            state = State::path;
            --p_;
          }
        }
        break;

      // A relative input that began with a slash: an authority or an absolute path.
      case State::relative_slash:
        if (special_ && (c == '/' || c == '\\')) {
          state = State::special_authority_ignore_slashes;
        } else if (c == '/') {
          state = State::authority;
        } else {
          copy_authority(url_, *base_);
          state = State::path;
          --p_;
        }
        break;

      // A special scheme expects "//" next.
      case State::special_authority_slashes:
        if (c == '/' && remaining().starts_with('/')) {
          ++p_;
        } else {
          --p_;
        }
        state = State::special_authority_ignore_slashes;
        break;

      // Skips any further slashes before the authority.
      case State::special_authority_ignore_slashes:
        if (c != '/' && c != '\\') {
          state = State::authority;
          --p_;
        }
        break;

      // User name and password up to the last "@" before the host ends.
      case State::authority:
        if (c == '@') {
          if (at_sign_seen) buffer.insert(0, "%40");
          at_sign_seen = true;
          for (char b : buffer) {
            if (b == ':' && !password_token_seen) {
              password_token_seen = true;
              continue;
            }
            percent_encode_byte(static_cast<unsigned char>(b), EncodeSet::userinfo,
                                password_token_seen ? url_.password : url_.username);
          }
          buffer.clear();
        } else if (c == kEof || c == '/' || c == '?' || c == '#' || (special_ && c == '\\')) {
          if (at_sign_seen && buffer.empty()) return std::unexpected("credentials without a host");
          p_ -= static_cast<std::ptrdiff_t>(buffer.size()) + 1;
          buffer.clear();
          state = State::host;
        } else {
          std::size_t end = run_end(special_ ? Stops::special_authority : Stops::authority);
          buffer.append(in_, static_cast<std::size_t>(p_), end - static_cast<std::size_t>(p_));
          p_ = static_cast<std::ptrdiff_t>(end) - 1;
        }
        break;

      // The host (with "[...]" for IPv6), up to a ":" for the port or the path.
      case State::host:
        if (c == ':' && !inside_brackets) {
          if (buffer.empty()) return std::unexpected("empty host");
          auto host = parse_host(buffer, !special_);
          if (!host) return std::unexpected(host.error());
          url_.host = std::move(*host);
          buffer.clear();
          state = State::port;
        } else if (c == kEof || c == '/' || c == '?' || c == '#' || (special_ && c == '\\')) {
          --p_;
          if (special_ && buffer.empty()) return std::unexpected("empty host");
          auto host = parse_host(buffer, !special_);
          if (!host) return std::unexpected(host.error());
          url_.host = std::move(*host);
          buffer.clear();
          state = State::path_start;
        } else {
          if (c == '[') inside_brackets = true;
          if (c == ']') inside_brackets = false;
          std::size_t end = run_end(special_ ? Stops::special_host : Stops::host);
          if (end == static_cast<std::size_t>(p_)) end = static_cast<std::size_t>(p_) + 1;
          buffer.append(in_, static_cast<std::size_t>(p_), end - static_cast<std::size_t>(p_));
          p_ = static_cast<std::ptrdiff_t>(end) - 1;
        }
        break;

      // Decimal digits up to the path; the scheme's default port is dropped.
      case State::port:
        if (is_ascii_digit(c)) {
          buffer.push_back(static_cast<char>(c));
        } else if (c == kEof || c == '/' || c == '?' || c == '#' || (special_ && c == '\\')) {
          if (!buffer.empty()) {
            std::uint32_t port = 0;
            for (char d : buffer) {
              port = port * 10 + static_cast<std::uint32_t>(d - '0');
              if (port > 65535) return std::unexpected("port out of range");
            }
            if (default_port(url_.scheme) == port) {
              url_.port.reset();
            } else {
              url_.port = static_cast<std::uint16_t>(port);
            }
            buffer.clear();
          }
          state = State::path_start;
          --p_;
        } else {
          return std::unexpected("invalid port");
        }
        break;

      // After "file:": a host, a path relative to the base, or an absolute path.
      case State::file:
        set_scheme("file");
        url_.host.emplace();
        if (c == '/' || c == '\\') {
          state = State::file_slash;
        } else if (base_ && base_->scheme == "file") {
          if (base_->host) url_.host = std::string(*base_->host);
          url_.path = base_->path;
          if (base_->query) url_.query = std::string(*base_->query);
          if (c == '?') {
            url_.query.emplace();
            state = State::query;
          } else if (c == '#') {
            url_.fragment.emplace();
            state = State::fragment;
          } else if (c != kEof) {
            url_.query.reset();
            if (!starts_with_windows_drive_letter(in_.substr(static_cast<std::size_t>(p_)))) {
              shorten_path(url_.path, true);
            } else {
              url_.path.clear();
            }
            state = State::path;
            --p_;
          }
        } else {
          state = State::path;
          --p_;
        }
        break;

      // After "file:/": a second "/" starts the host, else the base's host stays.
      case State::file_slash:
        if (c == '/' || c == '\\') {
          state = State::file_host;
        } else {
          if (base_ && base_->scheme == "file") {
            if (base_->host) url_.host = std::string(*base_->host);
            std::string_view base_first = first_segment(base_->path);
            if (!starts_with_windows_drive_letter(
                    p_ < n ? in_.substr(static_cast<std::size_t>(p_)) : std::string_view{}) &&
                is_normalized_windows_drive_letter(base_first)) {
              url_.path = "/";
              url_.path += base_first;
            }
          }
          state = State::path;
          --p_;
        }
        break;

      // The host of a file URL; a Windows drive letter is a path instead.
      case State::file_host:
        if (c == kEof || c == '/' || c == '\\' || c == '?' || c == '#') {
          --p_;
          if (is_windows_drive_letter(buffer)) {
            // "file://C:/x": the drive letter is the first path segment, not a host;
            // the buffer carries it into the path state.
            state = State::path;
          } else if (buffer.empty()) {
            url_.host.emplace();
            state = State::path_start;
          } else {
            auto host = parse_host(buffer, false);
            if (!host) return std::unexpected(host.error());
            if (*host == "localhost") host->clear();
            url_.host = std::move(*host);
            buffer.clear();
            state = State::path_start;
          }
        } else {
          buffer.push_back(static_cast<char>(c));
        }
        break;

      // Before the path: a special URL always has one, others only if input is left.
      case State::path_start:
        if (special_) {
          state = State::path;
          if (c != '/' && c != '\\') --p_;
        } else if (c == '?') {
          url_.query.emplace();
          state = State::query;
        } else if (c == '#') {
          url_.fragment.emplace();
          state = State::fragment;
        } else if (c != kEof) {
          state = State::path;
          if (c != '/') --p_;
        }
        break;

      // Path segments between slashes, with "." and ".." resolved as they end.
      case State::path:
        // Segments are written straight into the path and judged when they end; a
        // drive letter carried over from the file host state opens the first one.
        if (!segment_open) {
          segment_start = url_.path.size();
          url_.path.push_back('/');
          if (!buffer.empty()) {
            url_.path += buffer;
            buffer.clear();
          }
          segment_open = true;
        }
        if (c == kEof || is_slash(c) || c == '?' || c == '#') {
          const bool slash = is_slash(c);
          std::string_view segment = std::string_view(url_.path).substr(segment_start + 1);
          if (is_double_dot_segment(segment)) {
            url_.path.resize(segment_start);
            shorten_path(url_.path, file_);
            if (!slash) url_.path.push_back('/');
          } else if (is_single_dot_segment(segment)) {
            url_.path.resize(segment_start);
            if (!slash) url_.path.push_back('/');
          } else if (file_ && segment_start == 0 && is_windows_drive_letter(segment)) {
            url_.path[segment_start + 2] = ':';
          }
          segment_open = false;
          if (c == '?') {
            url_.query.emplace();
            state = State::query;
          } else if (c == '#') {
            url_.fragment.emplace();
            state = State::fragment;
          }
        } else {
          take_run(special_ ? Stops::special_path : Stops::path, EncodeSet::path, url_.path);
        }
        break;

      // The path of a URL that cannot be a base ("mailto:..."): kept as written.
      case State::opaque_path:
        if (c == '?') {
          url_.query.emplace();
          state = State::query;
        } else if (c == '#') {
          url_.fragment.emplace();
          state = State::fragment;
        } else if (c != kEof) {
          take_run(Stops::opaque_path, EncodeSet::c0_control, url_.path);
          // A space just before the query or fragment is written "%20": an opaque path
          // must not end in a space, or the URL would change once they are dropped.
          if (at(p_ + 1) != kEof && url_.path.back() == ' ') {
            url_.path.pop_back();
            url_.path += "%20";
          }
        }
        break;

      // The query after "?", percent-encoded by the scheme's query set.
      case State::query:
        if (c == '#') {
          url_.fragment.emplace();
          state = State::fragment;
        } else if (c != kEof) {
          take_run(Stops::query, special_ ? EncodeSet::special_query : EncodeSet::query,
                   *url_.query);
        }
        break;

      // The fragment after "#".
      case State::fragment:
        if (c != kEof) take_run(Stops::none, EncodeSet::fragment, *url_.fragment);
        break;
    }
    if (p_ >= n) break;
  }
  return std::move(url_);
}

}  // namespace

std::expected<UrlRecord, std::string> parse_record(std::string_view input, const UrlView* base) {
  std::string storage;
  std::string_view cleaned = clean_input(input, storage);
  return Parser(cleaned, base).run();
}

}  // namespace velto::url::detail
