#pragma once
// JSONPath with Goessner's semantics: $ root, .name and ['name'] children,
// .* and [*] wildcards, .. recursive descent, [i] indexes (negative ones count
// from the end), [start:end:step] slices, [a,b] unions, ?(…) filters and (…)
// scripts over the current item @. Filters and scripts run in a small
// expression evaluator of our own (JavaScript-like comparisons, logic,
// arithmetic and =~ regular-expression matching); nothing else is executed.
//
// Matches come in Goessner's order: at every step the selectors of a union in
// the order written, each in member/element order; recursive descent yields
// the matches at a value before those inside its children.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/result.h"
#include "core/document/document.h"

namespace quillon {

struct JsonPathProgram;  // parsed expression, opaque

class JsonPath {
 public:
  JsonPath();
  ~JsonPath();
  JsonPath(JsonPath&&) noexcept;
  JsonPath& operator=(JsonPath&&) noexcept;

  const JsonPathProgram& program() const { return *program_; }

 private:
  friend Result<JsonPath> parse_jsonpath(std::string_view expression);
  std::unique_ptr<JsonPathProgram> program_;
};

// Errors read "Invalid JSONPath expression: <what> at position <n>".
Result<JsonPath> parse_jsonpath(std::string_view expression);

struct JsonPathLimits {
  std::size_t max_matches = 100000;
  std::size_t max_output_bytes = std::size_t{256} << 20;
  std::uint64_t max_steps = 500'000'000;  // work items; see evaluate_jsonpath
};

inline constexpr std::string_view kResultTooLarge = "Result too large";

// All matches, in order. More than `limits.max_matches` answers a
// "Result too large" error.
Result<std::vector<NodeId>> evaluate_jsonpath(const JsonPath& path, const Document& doc,
                                              const JsonPathLimits& limits = {});

// The query panel's output: the matched values as one JSON array written
// indented. Output beyond `limits.max_output_bytes` is refused before it is
// written.
Result<std::string> jsonpath_output(std::string_view expression, const Document& doc,
                                    const JsonPathLimits& limits = {});

}  // namespace quillon
