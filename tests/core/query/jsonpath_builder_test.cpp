/*
 * Checks build_jsonpath, which turns a picked field, an operation name and a value into a JSONPath
 * expression. It also checks jsonpath_builder_fields, which lists the field names to offer. The
 * built strings are first compared exactly. They are then parsed and run with parse_jsonpath and
 * evaluate_jsonpath, so escaping is judged by what the expressions select.
 */
#include "core/query/jsonpath_builder.h"

#include <gtest/gtest.h>

#include "core/document/parse.h"
#include "core/document/write.h"
#include "core/query/jsonpath.h"

namespace quillon {
namespace {

TEST(JsonPathBuilder, Shapes) {
  struct Case {
    const char* field;
    const char* op;
    const char* value;
    const char* expected;
  } cases[] = {
      {"name", "exists", "", "$..name"},
      {"age", "gt", "", "$[?(@.age>0)]"},
      {"age", "gt", "18", "$[?(@.age>18)]"},
      {"name", "eq", "Ada", R"($[?(@.name=="Ada")])"},
      {"name", "contains", "", "$[?(@.name=~/./i)]"},
      {"name", "contains", "^a.a$", "$[?(@.name=~/^a.a$/i)]"},
      {"name", "unknown", "x", "$..name"},
      // Names that are not plain go in brackets; values are escaped.
      {"first name", "exists", "", "$..['first name']"},
      {"a.b", "eq", "x", R"($[?(@['a.b']=="x")])"},
      {"it's", "gt", "1", R"($[?(@['it\'s']>1)])"},
      {"back\\slash", "exists", "", R"($..['back\\slash'])"},
      {"q", "eq", R"(say "hi" \ now)", R"($[?(@.q=="say \"hi\" \\ now")])"},
      {"url", "contains", "a/b", R"($[?(@.url=~/a\/b/i)])"},
      {"url", "contains", R"(a\/b)", R"($[?(@.url=~/a\/b/i)])"},
  };
  for (const auto& c : cases) EXPECT_EQ(build_jsonpath(c.field, c.op, c.value), c.expected) << c.field << " " << c.op;
}

// What the builder writes must select what the user picked.
TEST(JsonPathBuilder, BuiltExpressionsMeanWhatWasPicked) {
  // Two records whose names and values need each kind of escaping, so only correct quoting selects
  // one record rather than both or none.
  auto doc = parse_json(R"([{"first name": "Ada \"A\" \\", "a.b": 3, "url": "x/y"}, {"first name": "Bob", "a.b": 1, "url": "z"}])");
  ASSERT_TRUE(doc.ok());
  // Returns -1 for an expression that does not parse, a count no expectation equals.
  auto count = [&](const std::string& expression) {
    auto path = parse_jsonpath(expression);
    EXPECT_TRUE(path.ok()) << expression << ": " << (path.ok() ? "" : path.error().message);
    if (!path.ok()) return -1;
    return static_cast<int>(evaluate_jsonpath(path.value(), doc.value()).value().size());
  };
  EXPECT_EQ(count(build_jsonpath("first name", "eq", "Ada \"A\" \\")), 1);
  EXPECT_EQ(count(build_jsonpath("first name", "exists", "")), 2);
  EXPECT_EQ(count(build_jsonpath("a.b", "gt", "2")), 1);
  EXPECT_EQ(count(build_jsonpath("url", "contains", "x/")), 1);
  EXPECT_EQ(count(build_jsonpath("first name", "contains", "")), 2);
}

// Names come from the root object, or from a root array's first element when that is an object.
// They keep document order and stop at 30, and any other root gives none.
TEST(JsonPathBuilder, FieldsComeFromTheFirstRecord) {
  auto fields = [](std::string_view text) {
    auto doc = parse_json(text);
    return jsonpath_builder_fields(doc.value());
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(fields(R"({"b": 1, "a": {"x": 1}})"), (Names{"b", "a"}));
  EXPECT_EQ(fields(R"([{"id": 1, "name": "x"}, {"other": 1}])"), (Names{"id", "name"}));
  EXPECT_EQ(fields("[1, {\"a\": 1}]"), Names{});
  EXPECT_EQ(fields("[]"), Names{});
  EXPECT_EQ(fields("\"text\""), Names{});
  std::string wide = "{";
  for (int i = 0; i < 40; ++i) wide += std::string(i ? "," : "") + "\"k" + std::to_string(i) + "\":" + std::to_string(i);
  wide += "}";
  auto many = fields(wide);
  ASSERT_EQ(many.size(), 30u);
  EXPECT_EQ(many.back(), "k29");
}

}  // namespace
}  // namespace quillon
