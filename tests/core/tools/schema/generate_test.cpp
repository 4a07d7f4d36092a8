/*
 * Tests schema generation from sample JSON. generated() runs generate_schema_text, parses the
 * result again and writes it compactly, so each expected schema fits on one line and errors
 * compare as text. The table fixes which type each value gets, how arrays form items and how
 * object members become properties and required. Separate tests check the indented output, that
 * validate_texts accepts the sample against its own schema, and that 100,000 levels of nesting
 * generate the expected node count.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/document/parse.h"
#include "core/document/write.h"
#include "core/tools/schema/generate.h"
#include "core/tools/schema/validate.h"

namespace quillon {
namespace {

std::string generated(std::string_view data) {
  auto text = generate_schema_text(data);
  // A failure becomes "error: " plus its message, so it can be compared like any schema string.
  if (!text.ok()) return "error: " + text.error().message;
  auto parsed = parse_json(text.value());
  EXPECT_TRUE(parsed.ok());
  return write_json(parsed.value(), parsed.value().root(), Layout::Compact);
}

TEST(GenerateTest, SchemasFromSamples) {
  struct Case {
    const char* data;
    const char* schema;
  };
  // Whole numbers, including 3.0 and 1e400, are integer. An empty array gets an empty items
  // schema. When every element yields the same schema it appears once; otherwise anyOf lists one
  // schema per element, duplicates included. Null members are left out of properties and required,
  // and blank input gives an empty object schema.
  const Case cases[] = {
      {"null", R"({"type":"null"})"},
      {R"("x")", R"({"type":"string"})"},
      {"false", R"({"type":"boolean"})"},
      {"3", R"({"type":"integer"})"},
      {"3.0", R"({"type":"integer"})"},
      {"1e400", R"({"type":"integer"})"},
      {"2.5", R"({"type":"number"})"},
      {"[]", R"({"type":"array","items":{}})"},
      {"[1,2.5,3]", R"({"type":"array","items":{"anyOf":[{"type":"integer"},{"type":"number"},{"type":"integer"}]}})"},
      {R"([{"a":1},{"a":2,"b":null}])",
       R"({"type":"array","items":{"type":"object","properties":{"a":{"type":"integer"}},"required":["a"]}})"},
      {R"({"a":null})", R"({"type":"object","properties":{}})"},
      {"", R"({"type":"object","properties":{}})"},
      {R"({"b":"x","a":[[]],"c":{"d":true}})",
       R"({"type":"object","properties":{"b":{"type":"string"},"a":{"type":"array","items":{"type":"array","items":{}}},)"
       R"("c":{"type":"object","properties":{"d":{"type":"boolean"}},"required":["d"]}},"required":["b","a","c"]})"},
      {R"([{"a":1},{"b":1}])",
       R"({"type":"array","items":{"anyOf":[{"type":"object","properties":{"a":{"type":"integer"}},"required":["a"]},)"
       R"({"type":"object","properties":{"b":{"type":"integer"}},"required":["b"]}]}})"},
      {R"([[1],[2]])", R"({"type":"array","items":{"type":"array","items":{"type":"integer"}}})"},
  };
  for (const auto& c : cases) EXPECT_EQ(generated(c.data), c.schema) << c.data;
  // Invalid JSON gives one fixed message rather than a parse detail.
  EXPECT_EQ(generated("{nope"), "error: Please provide valid JSON data to generate schema");
}

TEST(GenerateTest, WritesIndentedJson) {
  // The output has two-space indentation, with type, properties and required in that order.
  EXPECT_EQ(generate_schema_text(R"({"a":1})").value(),
            "{\n  \"type\": \"object\",\n  \"properties\": {\n    \"a\": {\n      \"type\": \"integer\"\n    }\n  },\n"
            "  \"required\": [\n    \"a\"\n  ]\n}");
}

TEST(GenerateTest, GeneratedSchemaAcceptsItsSample) {
  // The two users' tags arrays give different item schemas, so the users' schemas differ, and
  // total is fractional.
  const char* data = R"({"users":[{"id":1,"name":"a","tags":["x"]},{"id":2,"name":"b","tags":[]}],"total":2.5})";
  auto schema = generate_schema_text(data);
  ASSERT_TRUE(schema.ok());
  auto result = validate_texts(data, schema.value());
  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(result->valid);
}

TEST(GenerateTest, DeepInputStaysIterative) {
  const std::size_t depth = 100'000;
  std::string data(depth, '[');
  data.append(depth, ']');
  auto parsed = parse_json(data);
  ASSERT_TRUE(parsed.ok());
  // The test expects generation to finish at this depth and to produce exactly one schema level
  // per array.
  Document schema = generate_schema(parsed.value());
  // Every level but the innermost adds a type and an items member.
  EXPECT_EQ(schema.node_count(), 2 * depth + 1);
}

}  // namespace
}  // namespace quillon
