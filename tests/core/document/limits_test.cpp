/*
 * Runs validate_json_text over texts at and just past each limit, checking both the pass flag and
 * the exact reason, and that a passing text comes back as its parsed document.
 */
#include "core/document/limits.h"

#include <gtest/gtest.h>

#include <string>

#include "core/document/write.h"

namespace quillon {
namespace {

// nested(3, "1") gives [[[1]]]; with an empty inner, the innermost bracket pair holds nothing.
std::string nested(int depth, std::string_view inner) {
  return std::string(depth, '[') + std::string(inner) + std::string(depth, ']');
}

std::string array_of(std::size_t n) {
  std::string text = "[";
  for (std::size_t i = 0; i < n; ++i) text += i ? ",0" : "0";
  return text + "]";
}

std::string object_of(std::size_t n) {
  std::string text = "{";
  for (std::size_t i = 0; i < n; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
  return text + "}";
}

const std::string kSuffix(kLimitReasonSuffix);

TEST(ValidateJsonText, LimitsAndTheirReasons) {
  struct Case {
    std::string text;
    std::string reason;  // empty: passes
  };
  // Property-name checks look at keys at any depth and match case exactly, so "Prototype" passes,
  // as does "__proto__" as a string value; a leading byte-order mark makes the text invalid.
  const Case cases[] = {
      {nested(64, "1"), ""},
      {nested(65, "1"), "JSON nesting exceeds 64 levels" + kSuffix},
      {nested(65, ""), ""},  // the innermost empty array sits at depth 64
      {nested(66, ""), "JSON nesting exceeds 64 levels" + kSuffix},
      {array_of(250000), ""},
      {array_of(250001), "JSON array length exceeds 250000" + kSuffix},
      {object_of(20000), ""},
      {object_of(20001), "JSON object has too many keys (max 20000)" + kSuffix},
      {R"({"__proto__": 1})", "Disallowed property name \"__proto__\"" + kSuffix},
      {R"({"a": {"constructor": 1}})", "Disallowed property name \"constructor\"" + kSuffix},
      {R"({"Prototype": 1, "a": "__proto__"})", ""},
      {"{\"a\":", std::string(kInvalidJsonReason)},
      {"\xEF\xBB\xBF{}", std::string(kInvalidJsonReason)},  // the whole text, not trimmed
      // The first failure in walking order wins.
      {"[{\"prototype\":1}," + nested(70, "1") + "]", "Disallowed property name \"prototype\"" + kSuffix},
      {"[" + nested(70, "1") + ",{\"prototype\":1}]", "JSON nesting exceeds 64 levels" + kSuffix},
  };
  for (const auto& c : cases) {
    Validation v = validate_json_text(c.text);
    EXPECT_EQ(v.ok, c.reason.empty()) << c.text.substr(0, 80);
    EXPECT_EQ(v.reason, c.reason) << c.text.substr(0, 80);
  }
}

TEST(ValidateJsonText, AnswersTheParsedValue) {
  Validation v = validate_json_text(R"({"b":1,"0":[true]})");
  ASSERT_TRUE(v.ok);
  // The returned document follows the member order rule, so index key "0" is written before "b".
  EXPECT_EQ(write_json(v.document, 0, Layout::Compact), R"({"0":[true],"b":1})");
}

TEST(ValidateJsonText, MillionNestedArraysFailOnDepth) {
  // A million levels still give the depth reason rather than some other failure.
  Validation v = validate_json_text(nested(1'000'000, ""));
  EXPECT_FALSE(v.ok);
  EXPECT_EQ(v.reason, "JSON nesting exceeds 64 levels" + kSuffix);
}

}  // namespace
}  // namespace quillon
