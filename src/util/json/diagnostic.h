#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Collects a document's findings.  At run time (no list to fill) the first
// error ends reading; at build time every finding is listed.
class Findings {
 public:
  explicit Findings(std::vector<Diagnostic>* diagnostics) : diagnostics_(diagnostics) {}

  // Records an error; false when reading must stop here.
  bool fail(const Position& at, std::string_view field, std::string message) {
    if (!first_) first_ = message;
    if (diagnostics_ == nullptr) return false;
    diagnostics_->push_back({Diagnostic::Severity::Error, at, std::string(field), std::move(message)});
    return true;
  }

  void warn(const Position& at, std::string_view field, std::string message) {
    if (diagnostics_ == nullptr) return;
    diagnostics_->push_back(
        {Diagnostic::Severity::Warning, at, std::string(field), std::move(message)});
  }

  // The first error, the one the app reports at run time.
  const std::optional<std::string>& first() const { return first_; }

 private:
  std::vector<Diagnostic>* diagnostics_;
  std::optional<std::string> first_;
};

// "at line 3 column 7", the tail every document message ends with.
std::string where(const Position& position);

// The member named `key` of an object node, or null.
const Node* member(const Node& object, std::string_view key);

}  // namespace velto::json
