// A quick, deterministic stand-in for the fuzz target that runs with the
// tests: thousands of short texts stitched from the fragments repair cares
// about. Nothing may crash, and every success must be valid JSON.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/document/parse.h"
#include "core/repair/repair_engine.h"
#include "core/repair/repair_json.h"

namespace quillon {
namespace {

TEST(RepairRandomInput, NeverCrashesAndSuccessIsValidJson) {
  static const char* const kFragments[] = {
      "{", "}", "[", "]", ",", ":", "\"", "'", "`", "\\", "\\\"", "\\u12", "\\'", " ", "\n", "\t",
      "//", "/*", "*/", "a", "name", "0", "0123", "-", ".5", "1e", "true", "True", "None", "undefined",
      "NaN", "-Infinity", "=", ";", "+", "(", ")", "f(", "...", "```json", "```", "&quot;", "&#x27;",
      "http://x.y/z?q=1", "\xE2\x80\x9C", "\xE2\x80\x9D", "\xE2\x80\x98", "\xC2\xA0", "\xF0\x9F\x98\x80",
      "\x01", "\xFF", "\"a\"", "'b'", "{\"k\": 1}", "[1, 2]"};
  std::mt19937 random(20260301);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kFragments) - 1);
  std::uniform_int_distribution<int> length(1, 24);
  for (int round = 0; round < 4000; ++round) {
    std::string text;
    for (int k = length(random); k > 0; --k) text += kFragments[pick(random)];
    (void)repair_engine(text);
    const RepairResult result = repair_json(text);
    if (result.success) ASSERT_TRUE(parse_json(result.fixed).ok()) << text << "\n->\n" << result.fixed;
  }
}

}  // namespace
}  // namespace quillon
