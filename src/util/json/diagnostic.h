#pragma once

#include <string>

#include "util/json/json_tree.h"

namespace velto::json {

// One finding about a document, at the position of the value it is about.
struct Diagnostic {
  enum class Severity { Error, Warning };
  Severity severity = Severity::Error;
  Position position;
  std::string field;
  std::string message;
};

// "at line 3 column 7", the tail every document message ends with.
std::string where(const Position& position);

// The member named `key` of an object node, or null.
const Node* member(const Node& object, std::string_view key);

}  // namespace velto::json
