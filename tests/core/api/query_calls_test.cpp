// The query calls as the host and the CLI reach them through the call table.
#include <gtest/gtest.h>

#include <memory>

#include "core/api/call_table.h"
#include "core/api/document_store.h"
#include "core/document/parse.h"

namespace quillon {
namespace {

TEST(QueryCalls, JsonPathOnTheBodyOrAStoredDocument) {
  DocumentStore store;
  // With no documentId, the body is parsed. The matches come back as a two-space JSON array in the
  // body.
  CallOutput out = call("jsonpath", R"({"expression": "$..id"})", R"([{"id": 1}, {"id": 2}])", store);
  ASSERT_TRUE(out.ok) << out.error;
  EXPECT_EQ(out.body, "[\n  1,\n  2\n]");

  auto doc = parse_json(R"({"a": {"id": "x"}})");
  // A document can be stored without its source text, by passing nullptr.
  auto id = store.add({std::make_shared<const Document>(std::move(doc.value())), nullptr});
  out = call("jsonpath", R"({"documentId": )" + std::to_string(id) + R"(, "expression": "$.a.id"})", "", store);
  ASSERT_TRUE(out.ok) << out.error;
  EXPECT_EQ(out.body, "[\n  \"x\"\n]");

  // Each failure is a call-level error: an unknown id, an expression cut short (the message gives
  // its position), or a body that is not JSON.
  EXPECT_EQ(call("jsonpath", R"({"documentId": 999, "expression": "$"})", "", store).error, "Unknown document id");
  EXPECT_EQ(call("jsonpath", R"({"expression": "$["})", "{}", store).error,
            "Invalid JSONPath expression: expected a selector but the expression ended at position 3");
  EXPECT_FALSE(call("jsonpath", R"({"expression": "$"})", "{", store).ok);
  // A blank expression answers the JSON null with an empty body.
  out = call("jsonpath", R"({"expression": " "})", "{}", store);  // blank: nothing to show
  EXPECT_TRUE(out.ok);
  EXPECT_EQ(out.json, "null");
  EXPECT_TRUE(out.body.empty());
}

// A big output stays in the core under an id; the page asks for its lines by window.
TEST(QueryCalls, ABigJsonPathOutputIsHeldAndReadByWindows) {
  DocumentStore store;
  std::string doc = "[";
  // Each item is quoted and padded, so the 60000 results make a large output.
  for (int i = 0; i < 60000; ++i) doc += (i ? ",\"" : "\"") + std::to_string(i) + "-padding-padding\"";
  doc += "]";
  CallOutput out = call("jsonpath", R"({"expression": "$[*]"})", doc, store);
  ASSERT_TRUE(out.ok) << out.error;
  // Too big to return whole, the output stays in the store. The body is empty, and the answer
  // gives an outputId, the line count and the first lines.
  EXPECT_TRUE(out.body.empty());
  auto answer = parse_json(out.json).value();
  NodeId output = *answer.find(answer.root(), "output");
  const auto id = static_cast<std::uint64_t>(answer.number(*answer.find(output, "outputId")));
  EXPECT_EQ(answer.number(*answer.find(output, "lineCount")), 60002);
  EXPECT_EQ(answer.string(answer.child(*answer.find(output, "lines"), 1)), "  \"0-padding-padding\",");

  const std::string window = R"({"outputId": )" + std::to_string(id) + R"(, "from": 60000, "count": 5})";
  out = call("query_lines", window, "", store);
  ASSERT_TRUE(out.ok) << out.error;
  EXPECT_EQ(out.json, R"({"lineCount":60002,"lines":["  \"59999-padding-padding\"","]"]})");
  EXPECT_TRUE(call("query_release", R"({"outputId": )" + std::to_string(id) + "}", "", store).ok);
  // After query_release, reading lines fails with this message.
  EXPECT_EQ(call("query_lines", window, "", store).error, "The output is no longer held");
}

TEST(QueryCalls, SuggestionsAndBuilder) {
  DocumentStore store;
  // jq suggestions begin with Identity. A body that is not JSON still gets suggestions, jsonpath
  // mode needs no body, and an unknown mode fails the call.
  CallOutput out = call("suggest_queries", R"({"mode": "jq"})", "[1, 2]", store);
  ASSERT_TRUE(out.ok) << out.error;
  EXPECT_EQ(out.json.rfind(R"([{"label":"Identity","value":".","tip":"Return entire input unchanged"},)", 0), 0u);
  EXPECT_NE(out.json.find(R"({"label":"Sum","value":"add","tip":"Sum all numbers"})"), std::string::npos);
  out = call("suggest_queries", R"({"mode": "jq"})", "not json", store);
  EXPECT_NE(out.json.find(R"("label":"Keys")"), std::string::npos);
  out = call("suggest_queries", R"({"mode": "jsonpath"})", "", store);
  EXPECT_NE(out.json.find(R"("value":"$..name")"), std::string::npos);
  EXPECT_FALSE(call("suggest_queries", R"({"mode": "sql"})", "", store).ok);

  // Field names come from the objects in the body; an empty body gives an empty list.
  EXPECT_EQ(call("jsonpath_builder_fields", "{}", R"([{"a b": 1, "c": 2}])", store).json, R"(["a b","c"])");
  EXPECT_EQ(call("jsonpath_builder_fields", "{}", "", store).json, "[]");
  // A field holding a space is written in bracket notation, and the quote in the value is escaped.
  // Without a field, the call fails.
  EXPECT_EQ(call("build_jsonpath", R"({"field": "a b", "operator": "eq", "value": "x\"y"})", "", store).json,
            R"("$[?(@['a b']==\"x\\\"y\")]")");
  EXPECT_FALSE(call("build_jsonpath", R"({"operator": "eq"})", "", store).ok);
}

}  // namespace
}  // namespace quillon
