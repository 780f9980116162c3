/*
 * Decodes the named arguments of an Invocation into typed values, each function returning either
 * the value or an error that names the argument and the command. Keys are looked up only when the
 * arguments are a JSON object; any other shape acts as if every key were missing. Required getters
 * fail on a missing key, while the optional ones give nullopt for a missing key or a JSON null.
 */
#include "shell/bridge/invocation_args.h"

#include <cmath>

namespace velto::shell {

namespace {

std::unexpected<std::string> bad(const Invocation& call, const char* name, const std::string& why) {
  return std::unexpected("invalid args `" + std::string(name) + "` for command `" +
                         call.command() + "`: " + why);
}

// Arguments that are an array, a string or null give nullptr for every name, so required getters
// report the key as missing.
const nlohmann::json* find(const Invocation& call, const char* name) {
  if (!call.args().is_object()) return nullptr;
  auto it = call.args().find(name);
  return it == call.args().end() ? nullptr : &*it;
}

// nlohmann::json keeps integers in signed and unsigned kinds, so both are checked. An unsigned
// value above INT64_MAX, such as 9223372036854775808, is refused rather than wrapped. Null gives
// nullopt so the optional getter can treat it as absent. The JSON kind decides, not the value, so
// 2.0 is refused as a fraction.
std::expected<std::optional<std::int64_t>, std::string> integer_value(const Invocation& call,
                                                                      const char* name,
                                                                      const nlohmann::json& v) {
  if (v.is_null()) return std::nullopt;
  if (v.is_number_unsigned()) {
    if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
      return bad(call, name, "integer out of range");
    }
    return static_cast<std::int64_t>(v.get<std::uint64_t>());
  }
  if (v.is_number_integer()) return v.get<std::int64_t>();
  if (v.is_number_float()) return bad(call, name, "expected an integer, got a fraction");
  return bad(call, name, "expected an integer");
}

}  // namespace

std::expected<std::string, std::string> arg_string(const Invocation& call, const char* name) {
  const nlohmann::json* v = find(call, name);
  if (v == nullptr) return bad(call, name, "missing required key " + std::string(name));
  if (!v->is_string()) return bad(call, name, "expected a string");
  return v->get<std::string>();
}

std::expected<std::optional<std::string>, std::string> arg_optional_string(
    const Invocation& call, const char* name) {
  const nlohmann::json* v = find(call, name);
  if (v == nullptr || v->is_null()) return std::nullopt;
  if (!v->is_string()) return bad(call, name, "expected a string or null");
  return v->get<std::string>();
}

std::expected<bool, std::string> arg_bool(const Invocation& call, const char* name) {
  const nlohmann::json* v = find(call, name);
  if (v == nullptr) return bad(call, name, "missing required key " + std::string(name));
  if (!v->is_boolean()) return bad(call, name, "expected a boolean");
  return v->get<bool>();
}

// Integers are accepted as well and converted to double; NaN or infinity, should the value hold
// one, is refused.
std::expected<double, std::string> arg_number(const Invocation& call, const char* name) {
  const nlohmann::json* v = find(call, name);
  if (v == nullptr) return bad(call, name, "missing required key " + std::string(name));
  if (!v->is_number()) return bad(call, name, "expected a number");
  const double value = v->get<double>();
  if (!std::isfinite(value)) return bad(call, name, "expected a finite number");
  return value;
}

// min and max are inclusive: with min 0 and max 100, 100 passes and 101 gives "integer 101 is
// outside 0 to 100". An explicit null is an error here, unlike arg_optional_integer.
std::expected<std::int64_t, std::string> arg_integer(const Invocation& call, const char* name,
                                                     std::int64_t min, std::int64_t max) {
  const nlohmann::json* v = find(call, name);
  if (v == nullptr) return bad(call, name, "missing required key " + std::string(name));
  auto value = integer_value(call, name, *v);
  if (!value) return std::unexpected(value.error());
  if (!*value) return bad(call, name, "expected an integer, got null");
  if (**value < min || **value > max) {
    return bad(call, name, "integer " + std::to_string(**value) + " is outside " +
                               std::to_string(min) + " to " + std::to_string(max));
  }
  return **value;
}

// A missing key and a null both give nullopt; a present value that is not an integer is still an
// error.
std::expected<std::optional<std::int64_t>, std::string> arg_optional_integer(
    const Invocation& call, const char* name) {
  const nlohmann::json* v = find(call, name);
  if (v == nullptr) return std::nullopt;
  return integer_value(call, name, *v);
}

}  // namespace velto::shell
