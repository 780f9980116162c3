#pragma once

// A small JSON reader that keeps what a strict document parser needs and
// general-purpose libraries drop: the line and column of every value, the
// order of object members, and whether a key was given twice.

#include <cstddef>
#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velto::json {

struct Position {
  std::size_t line = 1;    // 1-based
  std::size_t column = 1;  // 1-based, counted in bytes
};

struct SyntaxError {
  std::string description;  // "expected ',' or '}' at line 3 column 7"
};

enum class Kind { Null, Bool, Number, String, Array, Object };

std::string_view kind_name(Kind kind);

struct Node;

struct Member {
  std::string key;
  Position key_position;
  std::unique_ptr<Node> value;
};

struct Node {
  Kind kind = Kind::Null;
  Position position;
  bool boolean = false;
  std::string text;          // string value, or the number exactly as written
  bool number_is_integer = false;  // written without fraction or exponent
  std::vector<std::unique_ptr<Node>> items;  // array elements
  std::vector<Member> members;                // object members in document order
};

// Parses one JSON text.  Duplicate keys are kept (in order) so the caller can
// report them with their position; a second top-level value is an error.
std::expected<std::unique_ptr<Node>, SyntaxError> parse(std::string_view text);

}  // namespace velto::json
