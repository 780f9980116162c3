/*
 * Reads a JSON text into a tree of Node values with one recursive-descent Reader that walks the
 * bytes once. The Reader keeps a byte offset and a line and column position in step through
 * advance(). Each node records where its value starts, objects keep every member in order
 * including duplicates, and numbers keep their written text. The first error stops reading and
 * comes back as a SyntaxError ending with the current position. The file also defines where and
 * member, which work on the finished tree.
 */
#include "util/json/json_tree.h"

#include <cstdint>
#include <fmt/format.h>

namespace velto::json {

// Each name carries its article ("an array") so it can sit inside a sentence; the last return
// covers values outside the enum.
std::string_view kind_name(Kind kind) {
  switch (kind) {
    case Kind::Null: return "null";
    case Kind::Bool: return "a boolean";
    case Kind::Number: return "a number";
    case Kind::String: return "a string";
    case Kind::Array: return "an array";
    case Kind::Object: return "an object";
  }
  return "a value";
}

namespace {

// Values may sit at depths 0 through 256; one more level fails, which bounds the recursion.
constexpr int kMaxDepth = 256;

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // Whitespace may surround the single value; anything else after it fails, so "1 2" is an error.
  std::expected<std::unique_ptr<Node>, SyntaxError> document() {
    skip_space();
    auto root = value(0);
    if (!root) return root;
    skip_space();
    if (at_ != text_.size()) return fail("trailing characters after the JSON value");
    return root;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
  Position pos_;

  // Uses pos_ as it stands, so the message points at the character where reading stopped.
  std::unexpected<SyntaxError> fail(std::string_view what) const {
    return std::unexpected(SyntaxError{
        fmt::format("{} at line {} column {}", what, pos_.line, pos_.column)});
  }

  bool done() const { return at_ >= text_.size(); }
  // Does no bounds check; callers test done() first.
  char peek() const { return text_[at_]; }

  // Each byte is one column, so a multi-byte character moves the column by its byte count. Only
  // '\n' starts a new line, so in "\r\n" the '\r' takes a column.
  void advance() {
    if (text_[at_] == '\n') {
      ++pos_.line;
      pos_.column = 1;
    } else {
      ++pos_.column;
    }
    ++at_;
  }

  void skip_space() {
    while (!done() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')) {
      advance();
    }
  }

  // substr clips at the end of the text, so a short tail fails the comparison: "nul" at the end
  // does not match "null". Nothing is consumed on failure.
  bool take_word(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    for (std::size_t i = 0; i < word.size(); ++i) advance();
    return true;
  }

  std::expected<std::unique_ptr<Node>, SyntaxError> value(int depth) {
    if (depth > kMaxDepth) return fail("nesting too deep");
    if (done()) return fail("unexpected end of input");
    auto node = std::make_unique<Node>();
    // Taken before anything is consumed, so it marks the value's first character.
    node->position = pos_;
    const char c = peek();
    if (c == '{') {
      node->kind = Kind::Object;
      if (auto ok = object(*node, depth); !ok) return std::unexpected(ok.error());
    } else if (c == '[') {
      node->kind = Kind::Array;
      if (auto ok = array(*node, depth); !ok) return std::unexpected(ok.error());
    } else if (c == '"') {
      node->kind = Kind::String;
      auto s = string();
      if (!s) return std::unexpected(s.error());
      node->text = std::move(*s);
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      node->kind = Kind::Number;
      if (auto ok = number(*node); !ok) return std::unexpected(ok.error());
    } else if (take_word("true")) {
      node->kind = Kind::Bool;
      node->boolean = true;
    } else if (take_word("false")) {
      node->kind = Kind::Bool;
    } else if (take_word("null")) {
      node->kind = Kind::Null;
    } else {
      return fail(fmt::format("unexpected character '{}'", c));
    }
    return node;
  }

  std::expected<void, SyntaxError> object(Node& node, int depth) {
    advance();  // '{'
    skip_space();
    // Only a '}' right after '{' makes an empty object. After a comma a '}' fails as "expected a
    // string key", so trailing commas are rejected.
    if (!done() && peek() == '}') {
      advance();
      return {};
    }
    while (true) {
      skip_space();
      if (done() || peek() != '"') return fail("expected a string key");
      Member member;
      // A key's position is its opening quote.
      member.key_position = pos_;
      auto key = string();
      if (!key) return std::unexpected(key.error());
      member.key = std::move(*key);
      skip_space();
      if (done() || peek() != ':') return fail("expected ':'");
      advance();
      skip_space();
      auto v = value(depth + 1);
      if (!v) return std::unexpected(v.error());
      member.value = std::move(*v);
      // Duplicates are appended, not merged, so member() finds the first one and the later ones
      // stay available to report.
      node.members.push_back(std::move(member));
      skip_space();
      if (done()) return fail("expected ',' or '}'");
      if (peek() == ',') {
        advance();
        continue;
      }
      if (peek() == '}') {
        advance();
        return {};
      }
      return fail("expected ',' or '}'");
    }
  }

  std::expected<void, SyntaxError> array(Node& node, int depth) {
    advance();  // '['
    skip_space();
    // A ']' after a comma reaches value() and fails there as an unexpected character.
    if (!done() && peek() == ']') {
      advance();
      return {};
    }
    while (true) {
      skip_space();
      auto v = value(depth + 1);
      if (!v) return std::unexpected(v.error());
      node.items.push_back(std::move(*v));
      skip_space();
      if (done()) return fail("expected ',' or ']'");
      if (peek() == ',') {
        advance();
        continue;
      }
      if (peek() == ']') {
        advance();
        return {};
      }
      return fail("expected ',' or ']'");
    }
  }

  std::expected<void, SyntaxError> number(Node& node) {
    const std::size_t start = at_;
    auto digits = [&] {
      std::size_t n = 0;
      while (!done() && peek() >= '0' && peek() <= '9') {
        advance();
        ++n;
      }
      return n;
    };
    // An optional minus, then a single '0' or a digit run that starts with 1-9. For "01" only "0"
    // is read, and the "1" fails later as trailing text; "-" alone fails.
    if (peek() == '-') advance();
    if (done()) return fail("invalid number");
    if (peek() == '0') {
      advance();
    } else if (digits() == 0) {
      return fail("invalid number");
    }
    // Stays true only when neither a fraction nor an exponent follows: "1.0" and "1e2" are not
    // integers.
    node.number_is_integer = true;
    if (!done() && peek() == '.') {
      advance();
      node.number_is_integer = false;
      if (digits() == 0) return fail("invalid number");
    }
    if (!done() && (peek() == 'e' || peek() == 'E')) {
      advance();
      node.number_is_integer = false;
      if (!done() && (peek() == '+' || peek() == '-')) advance();
      if (digits() == 0) return fail("invalid number");
    }
    // No conversion happens here, so large or precise numbers keep every written digit.
    node.text.assign(text_.substr(start, at_ - start));
    return {};
  }

  // Callers pass only hex4 values outside the surrogate range or a combined pair, so every value
  // is at most U+10FFFF.
  static void append_utf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  // Exactly four hex digits of either case: "00e9" gives 0xE9.
  std::expected<std::uint32_t, SyntaxError> hex4() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      if (done()) return fail("unexpected end of input in escape");
      const char c = peek();
      v <<= 4;
      if (c >= '0' && c <= '9') v |= static_cast<std::uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') v |= static_cast<std::uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') v |= static_cast<std::uint32_t>(c - 'A' + 10);
      else return fail("invalid \\u escape");
      advance();
    }
    return v;
  }

  // Length of a well-formed UTF-8 sequence starting at at_, or 0.
  std::size_t utf8_length() const {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(text_[at_ + i]); };
    const unsigned char c = b(0);
    // Lead bytes C0, C1 and F5 through FF get length 0, which rules out two-byte overlongs and
    // anything past the four-byte range.
    std::size_t len = c < 0x80 ? 1 : (c >= 0xC2 && c <= 0xDF) ? 2 : (c >= 0xE0 && c <= 0xEF) ? 3
                                     : (c >= 0xF0 && c <= 0xF4) ? 4 : 0;
    if (len == 0 || at_ + len > text_.size()) return 0;
    for (std::size_t i = 1; i < len; ++i) {
      if ((b(i) & 0xC0) != 0x80) return 0;
    }
    // The second-byte checks rule out the remaining overlong, surrogate and too-large three- and
    // four-byte forms.
    if (c == 0xE0 && b(1) < 0xA0) return 0;  // overlong
    if (c == 0xED && b(1) > 0x9F) return 0;  // surrogates
    if (c == 0xF0 && b(1) < 0x90) return 0;  // overlong
    if (c == 0xF4 && b(1) > 0x8F) return 0;  // above U+10FFFF
    return len;
  }

  std::expected<std::string, SyntaxError> string() {
    advance();  // opening quote
    std::string out;
    while (true) {
      if (done()) return fail("unterminated string");
      const char c = peek();
      if (c == '"') {
        advance();
        return out;
      }
      // Raw bytes below 0x20, tab and newline included, must be escaped inside strings.
      if (static_cast<unsigned char>(c) < 0x20) return fail("control character in string");
      if (c == '\\') {
        advance();
        if (done()) return fail("unterminated string");
        const char e = peek();
        advance();
        switch (e) {
          case '"': out += '"'; break;
          case '\\': out += '\\'; break;
          case '/': out += '/'; break;
          case 'b': out += '\b'; break;
          case 'f': out += '\f'; break;
          case 'n': out += '\n'; break;
          case 'r': out += '\r'; break;
          case 't': out += '\t'; break;
          case 'u': {
            auto hi = hex4();
            if (!hi) return std::unexpected(hi.error());
            std::uint32_t cp = *hi;
            if (cp >= 0xD800 && cp <= 0xDBFF) {
              if (!take_word("\\u")) return fail("lone surrogate in \\u escape");
              auto lo = hex4();
              if (!lo) return std::unexpected(lo.error());
              if (*lo < 0xDC00 || *lo > 0xDFFF) return fail("lone surrogate in \\u escape");
              cp = 0x10000 + ((cp - 0xD800) << 10) + (*lo - 0xDC00);
            } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
              return fail("lone surrogate in \\u escape");
            }
            append_utf8(out, cp);
            break;
          }
          default: return fail("invalid escape");
        }
        continue;
      }
      // Any other byte must start a well-formed UTF-8 sequence, which is copied unchanged.
      const std::size_t len = utf8_length();
      if (len == 0) return fail("invalid UTF-8 in string");
      out.append(text_.substr(at_, len));
      for (std::size_t i = 0; i < len; ++i) advance();
    }
  }
};

}  // namespace

std::expected<std::unique_ptr<Node>, SyntaxError> parse(std::string_view text) {
  return Reader(text).document();
}

}  // namespace velto::json

#include "util/json/diagnostic.h"

namespace velto::json {

// Produces the same tail that Reader's fail appends, so document findings and syntax errors read
// alike.
std::string where(const Position& position) {
  return "at line " + std::to_string(position.line) + " column " + std::to_string(position.column);
}

// Searches linearly in document order, so with a duplicated key the first one wins. A node that is
// not an object has no members and gives null.
const Node* member(const Node& object, std::string_view key) {
  for (const Member& m : object.members) {
    if (m.key == key) return m.value.get();
  }
  return nullptr;
}

}  // namespace velto::json
