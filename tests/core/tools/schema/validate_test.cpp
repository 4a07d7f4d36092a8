/*
 * Exercises validate_texts, which parses a data text and a schema text and returns an optional
 * result holding a validity flag and a list of errors, each with a path and a message. A helper
 * turns the result into "path: message" lines and checks that the flag agrees with an empty list,
 * so every test reads as a list of expected lines. The cases cover parse failures, each keyword's
 * rule and message, exact decimal arithmetic for numbers, ECMAScript patterns with bounded
 * backtracking, and inputs deep or wide enough to strain recursion.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/tools/schema/validate.h"

namespace quillon {
namespace {

// "path: message" per error; {"(no result)"} when a text is blank.
std::vector<std::string> errors(std::string_view data, std::string_view schema) {
  auto result = validate_texts(data, schema);
  // An empty optional stands for a blank text. An invalid text still yields a result with one
  // error.
  if (!result) return {"(no result)"};
  std::vector<std::string> lines;
  for (const auto& e : result->errors) lines.push_back(e.path + ": " + e.message);
  // The flag must agree with the error list, so no test has to check valid on its own.
  EXPECT_EQ(result->valid, lines.empty());
  return lines;
}

using Lines = std::vector<std::string>;

TEST(ValidateTest, TextsAndTheirFailures) {
  // Blank data or a whitespace-only schema gives no result at all.
  EXPECT_EQ(errors("", R"({"type":"string"})"), Lines{"(no result)"});
  EXPECT_EQ(errors("1", " \t"), Lines{"(no result)"});
  EXPECT_EQ(errors("{a}", "{}"), Lines{"root: Invalid JSON: Cannot parse the JSON content"});
  EXPECT_EQ(errors("1", "{"), Lines{"schema: Invalid Schema: Cannot parse the JSON schema"});
  // A schema that parses to null is treated like schema text that cannot be parsed.
  EXPECT_EQ(errors("1", " null "), Lines{"schema: Invalid Schema: Cannot parse the JSON schema"});
  // With both texts broken, the data error is the one reported.
  EXPECT_EQ(errors("{a}", "null"), Lines{"root: Invalid JSON: Cannot parse the JSON content"});
}

// Each row pairs data and schema with the exact lines expected. 1.0 passes as an integer. An
// unknown type name such as bool fails, with the value's JSON kind in the message. multipleOf 0
// rejects even 0, and a lone length check on a multi-byte string counts characters, not bytes.
TEST(ValidateTest, ExamplesAndRules) {
  struct Case {
    const char* data;
    const char* schema;
    Lines expected;
  };
  // The rows pin the order of errors too: the object case reports the missing property, then the
  // member error, then the additional property. A member named root is labelled like the document
  // itself, so its child prints as a, not root.a. Keywords with a value of the wrong kind are
  // ignored, such as minLength "3" or uniqueItems 1. So are property schemas that are neither
  // objects nor booleans, while false rejects any value. Tuple-form items checks only the
  // positions it lists, and an empty enum prints nothing after the colon.
  const Case cases[] = {
      {"null", R"({"type":"null"})", {}},
      {"null", R"({"type":"string"})", {"root: Expected type string, got null"}},
      {"5", R"({"type":["string","null"]})", {"root: Expected type string or null, got number"}},
      {"true", R"({"type":"bool"})", {"root: Expected type bool, got boolean"}},
      {"1.0", R"({"type":"integer"})", {}},
      {"1.5", R"({"type":"integer"})", {"root: Expected type integer, got number"}},
      {"[1]", R"({"type":"object","required":["a"]})", {"root: Expected type object, got array"}},
      {"5", R"({"type":"integer","minimum":10,"multipleOf":3})",
       {"root: Value must be >= 10", "root: Value must be a multiple of 3"}},
      {R"({"a":"x","c":1})",
       R"({"type":"object","required":["a","b"],"properties":{"a":{"type":"number"}},"additionalProperties":false})",
       {"root: Missing required property \"b\"", "a: Expected type number, got string",
        "root: Additional property \"c\" is not allowed"}},
      {"[1,1]", R"({"uniqueItems":true,"items":{"type":"string"}})",
       {"root: Array items must be unique", "root[0]: Expected type string, got number",
        "root[1]: Expected type string, got number"}},
      {R"({"root":{"a":1}})", R"({"properties":{"root":{"properties":{"a":{"type":"string"}}}}})",
       {"a: Expected type string, got number"}},
      {R"({"x":{"a":[{"b":1}]}})",
       R"({"properties":{"x":{"properties":{"a":{"items":{"properties":{"b":{"const":2}}}}}}}})",
       {"x.a[0].b: Value must be exactly 2"}},
      {R"({"b":2,"a":1})", R"({"enum":[{"a":1,"b":2}]})", {}},  // member order does not count
      {R"({"b":2,"a":1})", R"({"enum":[{"a":1,"b":3}]})", {R"(root: Value must be one of: {"a":1,"b":3})"}},
      {"3", R"({"enum":[1,"two",[3]]})", {R"(root: Value must be one of: 1, "two", [3])"}},
      {"1", R"({"enum":[]})", {"root: Value must be one of: "}},
      {"1", R"({"enum":[1.0]})", {}},
      {"null", R"({"const":null})", {}},
      {"0", R"({"const":null})", {"root: Value must be exactly null"}},
      {R"("ab")", R"({"minLength":3,"maxLength":1})",
       {"root: String length must be >= 3", "root: String length must be <= 1"}},
      {"\"\xF0\x9F\x98\x80\"", R"({"maxLength":1})", {}},  // lengths count characters
      {"\"\xF0\x9F\x98\x80\xC3\xA9\"", R"({"maxLength":1})", {"root: String length must be <= 1"}},
      {R"("ab")", R"({"minLength":"3"})", {}},
      {"5", R"({"exclusiveMinimum":5,"exclusiveMaximum":5,"maximum":4.5})",
       {"root: Value must be <= 4.5", "root: Value must be > 5", "root: Value must be < 5"}},
      {"5", R"({"exclusiveMinimum":true,"minimum":1e-7})", {}},
      {"-1", R"({"minimum":1e-7})", {"root: Value must be >= 1e-7"}},
      {"0", R"({"multipleOf":0})", {"root: Value must be a multiple of 0"}},
      {"[]", R"({"minItems":1})", {"root: Array must have >= 1 items"}},
      {"[1,2,3]", R"({"maxItems":2})", {"root: Array must have <= 2 items"}},
      {"[1,1]", R"({"uniqueItems":1})", {}},
      {"[1,[2]]", R"({"items":[{"type":"string"}]})", {"root[0]: Expected type string, got number"}},
      {"{}", R"({"minProperties":1})", {"root: Object must have >= 1 properties"}},
      {R"({"a":1,"b":2})", R"({"maxProperties":1})", {"root: Object must have <= 1 properties"}},
      {R"({"a":1})", R"({"additionalProperties":false})", {R"(root: Additional property "a" is not allowed)"}},
      {R"({"a":1})", R"({"properties":{},"additionalProperties":{"type":"string"}})",
       {"a: Expected type string, got number"}},
      {R"({"a":1,"b":2,"c":3,"d":4,"e":5})",
       R"({"properties":{"a":null,"b":false,"c":0,"d":"","e":[{"type":"string"}]}})", {"b: No value is allowed here"}},
      {R"({"a":1})", R"({"properties":{"a":true}})", {}},
      {"1", R"(["type","string"])", {}},
      {"1", "true", {}},
      {"1", "false", {"root: No value is allowed here"}},
      {R"("x")", R"({"format":"email"})", {}},  // a format is only an annotation unless checked
  };
  for (const auto& c : cases) EXPECT_EQ(errors(c.data, c.schema), c.expected) << c.data << " against " << c.schema;
}

TEST(ValidateTest, NumbersCompareByExactDecimalValue) {
  // Values a double cannot tell apart.
  EXPECT_EQ(errors("12345678901234567891", R"({"enum":[12345678901234567890]})"),
            Lines{"root: Value must be one of: 12345678901234567890"});
  // An integer and the same value written with .0 compare equal, so exactness is by value, not by
  // spelling.
  EXPECT_EQ(errors("12345678901234567890", R"({"const":12345678901234567890.0})"), Lines{});
  // Two integers that round to the same double still count as distinct.
  EXPECT_EQ(errors("[12345678901234567890,12345678901234567891]", R"({"uniqueItems":true})"), Lines{});
  EXPECT_EQ(errors("[1,1.0]", R"({"uniqueItems":true})"), Lines{"root: Array items must be unique"});
  // 9007199254740993 is 2^53 + 1, which a double rounds down to 2^53; exact comparison keeps it
  // above the bound.
  EXPECT_EQ(errors("9007199254740993", R"({"exclusiveMinimum":9007199254740992})"), Lines{});
  // 1e400 is beyond any double, yet it still counts as an integer and fails the maximum; the bound
  // is printed as 1e+308.
  EXPECT_EQ(errors("1e400", R"({"type":"integer","maximum":1e308})"), Lines{"root: Value must be <= 1e+308"});
}

TEST(ValidateTest, MultipleOfUsesExactDecimals) {
  struct Case {
    const char* value;
    const char* divisor;
    bool multiple;
  };
  // Each row holds a value, a divisor and whether the value is a multiple. Decimal division keeps
  // 19.99 / 0.01 at exactly 1999 and 0.3 / 0.1 at exactly 3, where doubles would leave a
  // remainder. The sign of either side does not matter, and 1e20 fails for 3 because a one
  // followed by zeros is not divisible by 3.
  const Case cases[] = {
      {"19.99", "0.01", true}, {"0.3", "0.1", true},   {"1.1", "0.1", true},       {"4.35", "0.05", true},
      {"10", "2.5", true},     {"7", "2", false},      {"0.35", "0.1", false},     {"0", "7", true},
      {"-9", "3", true},       {"9", "-3", true},      {"1e20", "3", false},       {"3e20", "3", true},
      {"1e-5", "1e-6", true},  {"1e-6", "1e-5", false}, {"123456789012345678901234567890", "10", true},
  };
  for (const auto& c : cases) {
    std::string schema = std::string(R"({"multipleOf":)") + c.divisor + "}";
    EXPECT_EQ(errors(c.value, schema).empty(), c.multiple) << c.value << " / " << c.divisor;
  }
}

TEST(ValidateTest, PatternsFollowEcmaScript) {
  struct Case {
    const char* pattern;  // as JSON string content
    const char* value;
    bool matches;
  };
  // Patterns are written as JSON string content: a doubled backslash pair in the C++ literal
  // becomes one escaped backslash in JSON and one backslash in the pattern. The rows rely on
  // ECMAScript features: lookbehind, braced code point escapes, [^] matching anything, and a
  // backreference to a group that took no part matching empty.
  const Case cases[] = {
      {"^[a-z]{3}$", "usd", true},
      {"^[a-z]{3}$", "usd\\n", false},  // $ only at the very end
      {"b", "abc", true},               // not anchored
      {"(?<=\\\\$)\\\\d+", "cost $42", true},
      {"(?<!\\\\$)\\\\b\\\\d+", "cost $42", false},
      {"^\\\\u00e9$", "\u00e9", true},
      {"^\\\\u{1F600}$", "\xF0\x9F\x98\x80", true},
      {"^.$", "\xE2\x82\xAC", true},
      {"^[^]$", "\\n", true},
      {"a.c", "a\\rc", false},
      {"(a)|\\\\1b", "b", true},
      {"\\\\d", "\xD9\xA3", false},  // \d is ASCII only
  };
  for (const auto& c : cases) {
    std::string schema = std::string(R"({"pattern":")") + c.pattern + "\"}";
    std::string data = std::string("\"") + c.value + "\"";
    auto lines = errors(data, schema);
    EXPECT_EQ(lines.empty(), c.matches) << c.pattern << " on " << c.value << ": " << (lines.empty() ? "" : lines[0]);
  }
  // The message quotes the pattern as written in the schema.
  EXPECT_EQ(errors(R"("EUR")", R"({"pattern":"^[a-z]{3}$"})"), Lines{"root: String must match pattern ^[a-z]{3}$"});
  // A pattern that does not compile is reported once for each string it would have checked, at
  // that string's path.
  EXPECT_EQ(errors(R"(["a","b"])", R"({"items":{"pattern":"(unclosed"}})"),
            (Lines{"root[0]: Invalid regex pattern in schema", "root[1]: Invalid regex pattern in schema"}));
  // A broken pattern goes unreported for a non-string value, since pattern applies only to
  // strings.
  EXPECT_EQ(errors("5", R"({"pattern":"("})"), Lines{});
}

TEST(ValidateTest, CatastrophicPatternIsBoundedAndReported) {
  // Forty a's followed by ! cannot match ^(a+)+$, and backtracking would try exponentially many
  // ways to split the run of a's.
  std::string data = "\"" + std::string(40, 'a') + "!\"";
  auto start = std::chrono::steady_clock::now();
  auto lines = errors(data, R"({"pattern":"^(a+)+$"})");
  auto elapsed = std::chrono::steady_clock::now() - start;
  ASSERT_EQ(lines.size(), 1u);
  // Instead of running to completion, the check must stop and report the pattern as too complex
  // for this string.
  EXPECT_EQ(lines[0], "root: Pattern ^(a+)+$ is too complex to check against this string");
  EXPECT_LT(elapsed, std::chrono::seconds(10));  // a hang would never return at all
}

TEST(ValidateTest, DeepDataAndSchemaDoNotExhaustTheStack) {
  // Nesting 200,000 levels in both texts checks that parsing and validation cope with depth far
  // beyond a typical call stack.
  const std::size_t depth = 200'000;
  std::string data(depth, '['), schema;
  data += "1";
  data.append(depth, ']');
  for (std::size_t i = 0; i < depth; ++i) schema += R"({"items":)";
  schema += R"({"type":"string"})";
  schema.append(depth, '}');
  auto lines = errors(data, schema);
  ASSERT_EQ(lines.size(), 1u);
  // The path is root followed by [0] per level, giving 4 + 3 × 200,000 characters before the
  // message.
  EXPECT_EQ(lines[0].size(), 4 + 3 * depth + std::string(": Expected type string, got number").size());

  std::string object_data, object_schema;
  for (std::size_t i = 0; i < depth; ++i) {
    object_data += R"({"a":)";
    object_schema += R"({"properties":{"a":)";
  }
  object_data += "1";
  object_data.append(depth, '}');
  object_schema += R"({"maximum":0})";
  for (std::size_t i = 0; i < depth; ++i) object_schema += "}}";
  lines = errors(object_data, object_schema);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].substr(0, 6), "a.a.a.");
  // Object paths carry no root prefix: depth names a joined by depth − 1 dots gives 2 × depth − 1
  // characters.
  EXPECT_EQ(lines[0].size(), 2 * depth - 1 + std::string(": Value must be <= 0").size());
}

TEST(ValidateTest, ManyPropertiesAndLargeArrays) {
  std::string schema = R"({"properties":{)";
  for (int i = 0; i < 50; ++i) schema += (i ? "," : "") + std::string("\"p") + std::to_string(i) + "\":{\"type\":\"integer\"}";
  schema += R"(},"additionalProperties":false})";
  // Both the member error and the additional-property error are reported, naming the unknown
  // member; p0 matches and adds nothing.
  EXPECT_EQ(errors(R"({"p49":"x","p0":1,"zz":1})", schema),
            (Lines{"p49: Expected type integer, got string", "root: Additional property \"zz\" is not allowed"}));
  std::string array = "[";
  for (int i = 0; i < 5000; ++i) array += (i ? "," : "") + std::to_string(i);
  // 5000 distinct integers pass, while an appended 4321.0, equal in value to an existing item, is
  // caught as a duplicate.
  EXPECT_EQ(errors(array + "]", R"({"uniqueItems":true})"), Lines{});
  EXPECT_EQ(errors(array + ",4321.0]", R"({"uniqueItems":true})"), Lines{"root: Array items must be unique"});
}

}  // namespace
}  // namespace quillon
