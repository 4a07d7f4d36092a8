/*
 * Checks and reads the arguments of a call, held as an object in a parsed Document. check_args
 * walks the ArgSpec list, using Args::node for presence (a null member counts as absent) and
 * arg_matches for the kind, and returns the first failure as text. The typed getters of Args give
 * nullopt for an absent, null or wrongly kinded member. After a passing check, a handler can
 * therefore read its required arguments without checking them again.
 */
#include "core/api/call_args.h"

#include <cmath>

namespace quillon {

namespace {

constexpr double kMaxCount = 9007199254740992.0;  // 2^53: every whole number below is exact

// Supplies the phrase that check_args puts after "expected" in its mistyped-argument message.
const char* type_name(ArgType type) {
  switch (type) {
    case ArgType::String: return "a string";
    case ArgType::Number: return "a number";
    case ArgType::Count: return "a whole number of 0 or more";
    case ArgType::Bool: return "true or false";
    case ArgType::Array: return "an array";
    case ArgType::Object: return "an object";
    case ArgType::Any: return "a value";
  }
  return "a value";
}

}  // namespace

std::optional<NodeId> Args::node(std::string_view name) const {
  // When the bound node is not an object, every name reads as absent.
  if (doc_.kind(object_) != Kind::Object) return std::nullopt;
  auto n = doc_.find(object_, name);
  if (!n || doc_.kind(*n) == Kind::Null) return std::nullopt;
  return n;
}

std::optional<std::string_view> Args::string(std::string_view name) const {
  auto n = node(name);
  if (!n || doc_.kind(*n) != Kind::String) return std::nullopt;
  return doc_.string(*n);
}

std::optional<double> Args::number(std::string_view name) const {
  auto n = node(name);
  if (!n || doc_.kind(*n) != Kind::Number) return std::nullopt;
  return doc_.number(*n);
}

std::optional<std::uint64_t> Args::count(std::string_view name) const {
  auto n = node(name);
  if (!n || !arg_matches(doc_, *n, ArgType::Count)) return std::nullopt;
  // This cast is exact because arg_matches has already required a whole number from 0 up to below
  // 2^53. For example, 12 gives 12, while 12.5 and -1 give nullopt.
  return static_cast<std::uint64_t>(doc_.number(*n));
}

std::optional<bool> Args::boolean(std::string_view name) const {
  auto n = node(name);
  if (!n) return std::nullopt;
  if (doc_.kind(*n) == Kind::True) return true;
  if (doc_.kind(*n) == Kind::False) return false;
  return std::nullopt;
}

bool arg_matches(const Document& doc, NodeId value, ArgType type) {
  const Kind kind = doc.kind(value);
  switch (type) {
    case ArgType::String: return kind == Kind::String;
    case ArgType::Number: return kind == Kind::Number;
    case ArgType::Count: {
      if (kind != Kind::Number) return false;
      double v = doc.number(value);
      // For example, 3 passes, but 3.5, -1 and 2^53 fail. NaN fails the `v >= 0` test.
      return v >= 0 && v < kMaxCount && v == std::floor(v);
    }
    case ArgType::Bool: return kind == Kind::True || kind == Kind::False;
    case ArgType::Array: return kind == Kind::Array;
    case ArgType::Object: return kind == Kind::Object;
    case ArgType::Any: return true;
  }
  return false;
}

// The specs are checked in order, and the first failure is returned. An absent optional spec is
// skipped. A required key that is present but null counts as missing rather than mistyped.
std::optional<std::string> check_args(std::string_view noun, std::string_view call, const Document& args,
                                      std::span<const ArgSpec> specs) {
  Args reader(args);
  for (const ArgSpec& spec : specs) {
    auto node = reader.node(spec.name);
    if (!node) {
      if (!spec.required) continue;
      // Gives, for example, "call tree_rows missing required key treeId".
      return std::string(noun) + " " + std::string(call) + " missing required key " + spec.name;
    }
    if (!arg_matches(args, *node, spec.type))
      return "invalid args `" + std::string(spec.name) + "` for " + std::string(noun) + " `" + std::string(call) +
             "`: expected " + type_name(spec.type);
  }
  return std::nullopt;
}

}  // namespace quillon
