// JSONPath parser and evaluator. Input: the expression, a line break, then a
// JSON document (a small fixed document when the rest does not parse).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/document/parse.h"
#include "core/query/jsonpath.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t newline = input.find('\n');
  std::string_view expression = input.substr(0, newline);
  std::string_view text = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);

  auto doc = quillon::parse_json(text);
  if (!doc.ok()) doc = quillon::parse_json(R"({"a":[1,{"b":"x","c":[true,null]}],"d":{"e":-2.5,"f":"y"}})");
  quillon::JsonPathLimits limits;
  limits.max_matches = 10000;
  limits.max_output_bytes = 1 << 20;
  limits.max_steps = 1000000;
  auto output = quillon::jsonpath_output(expression, doc.value(), limits);
  (void)output;
  return 0;
}
