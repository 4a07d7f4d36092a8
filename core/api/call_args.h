#pragma once
// Declared arguments: every call (core calls, the host's own calls and its
// commands) lists the arguments it takes, and one check answers a missing or
// mistyped one with a clear error before the handler runs. Handlers then read
// them through Args without checking again.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/document/document.h"

namespace quillon {

enum class ArgType {
  String,
  Number,
  Count,  // a whole number from 0 up to 2^53 (ids, offsets, counts)
  Bool,
  Array,
  Object,
  Any,
};

inline constexpr bool kOptional = false;

struct ArgSpec {
  const char* name;
  ArgType type;
  bool required = true;
};

// The arguments of one call: a JSON object (the root, or `object` for a list
// of records inside them). A member holding null counts as absent.
class Args {
 public:
  explicit Args(const Document& doc, NodeId object = 0) : doc_(doc), object_(object) {}

  const Document& doc() const { return doc_; }
  // Present and not null.
  std::optional<NodeId> node(std::string_view name) const;
  bool has(std::string_view name) const { return node(name).has_value(); }

  // nullopt when absent or of another kind.
  std::optional<std::string_view> string(std::string_view name) const;
  std::optional<double> number(std::string_view name) const;
  std::optional<std::uint64_t> count(std::string_view name) const;
  std::optional<bool> boolean(std::string_view name) const;

  std::string_view string_or(std::string_view name, std::string_view fallback) const {
    return string(name).value_or(fallback);
  }

 private:
  const Document& doc_;
  NodeId object_;
};

// Whether `value` is of `type` (a Count is a Number that is a whole number in range).
bool arg_matches(const Document& doc, NodeId value, ArgType type);

// nullopt when `args` (an object) satisfies `specs`; else the error text,
// naming the argument and the `call` (a "command" or a "call", as `noun` says).
std::optional<std::string> check_args(std::string_view noun, std::string_view call, const Document& args,
                                      std::span<const ArgSpec> specs);

}  // namespace quillon
