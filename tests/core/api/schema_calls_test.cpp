// The schema screen's calls as the page drives them: each text as an argument
// or named by the version the host holds it under, so a big data or schema
// text is not sent again on every pause in typing.
#include <gtest/gtest.h>

#include <string>

#include "core/api/call_table.h"
#include "core/api/document_store.h"
#include "core/document/parse.h"

namespace quillon {
namespace {

// Each run gets a new, empty DocumentStore, so nothing held by one run is seen by the next; the
// data and schema texts must come in the args or the body.
CallOutput run(std::string_view args, std::string_view body = {}) {
  DocumentStore documents;
  return call("validate_schema", args, body, documents);
}

// Sends the text as the body of hold_text with empty args, then reads the "textId" field of the
// answer, so later calls can name the text instead of sending it again.
std::string held_id(DocumentStore& store, std::string_view text) {
  CallOutput held = call("hold_text", "", text, store);
  EXPECT_TRUE(held.ok) << held.error;
  auto answer = parse_json(held.json);
  // The id is cast to a whole number before std::to_string, so it splices into later args as a
  // bare JSON integer.
  return std::to_string(static_cast<long long>(answer.value().number(*answer.value().find(0, "textId"))));
}

// 2023 is not a leap year, so 2023-02-29 is no real date; the "format" keyword is ignored unless
// "formats":true is given, which is why the plain run passes and the checked run reports one error
// at path "at".
TEST(SchemaCall, ValidatesWithFormatsOnlyWhenAsked) {
  // The schema goes as an escaped JSON string under "schema" in the args, while the data to check
  // goes in the body.
  const std::string schema = R"("schema":"{\"properties\":{\"at\":{\"format\":\"date\"}}}")";
  CallOutput plain = run("{" + schema + "}", R"({"at":"2023-02-29"})");
  ASSERT_TRUE(plain.ok) << plain.error;
  EXPECT_EQ(plain.json, R"({"dataValid":true,"schemaValid":true,"result":{"valid":true,"errors":[]}})");
  CallOutput checked = run("{" + schema + R"(,"formats":true})", R"({"at":"2023-02-29"})");
  ASSERT_TRUE(checked.ok) << checked.error;
  EXPECT_EQ(checked.json,
            R"({"dataValid":true,"schemaValid":true,"result":{"valid":false,"errors":[{"path":"at","message":"String must be a valid date"}]}})");
  // A body of only spaces still counts as parsing (dataValid true), but there is nothing to
  // validate, so result is null rather than an empty error list.
  CallOutput blank = run("{" + schema + "}", "  ");
  ASSERT_TRUE(blank.ok);
  EXPECT_EQ(blank.json, R"({"dataValid":true,"schemaValid":true,"result":null})");
}

// The panes are marked on every tab, so whether each text parses is answered
// even when there is no result; "validate": false answers only that.
TEST(SchemaCall, AnswersWhetherEachTextParses) {
  // args is the whole argument object with no body; answer is the exact JSON expected back.
  struct Case {
    const char* args;
    const char* answer;
  } cases[] = {
      {R"({"data":"","schema":"{"})", R"({"dataValid":true,"schemaValid":false,"result":null})"},
      {R"({"data":"[1,","schema":""})", R"({"dataValid":false,"schemaValid":true,"result":null})"},
      {R"({"data":"null","schema":" null "})",
       R"({"dataValid":true,"schemaValid":false,"result":{"valid":false,"errors":[{"path":"schema","message":"Invalid Schema: Cannot parse the JSON schema"}]}})"},
      {R"({"data":"{","schema":"{"})",
       R"({"dataValid":false,"schemaValid":false,"result":{"valid":false,"errors":[{"path":"root","message":"Invalid JSON: Cannot parse the JSON content"}]}})"},
      {R"({"data":"1","schema":"{\"type\":\"string\"}","validate":false})", R"({"dataValid":true,"schemaValid":true,"result":null})"},
      {R"({"data":"null","schema":"{\"type\":\"string\"}"})",
       R"({"dataValid":true,"schemaValid":true,"result":{"valid":false,"errors":[{"path":"root","message":"Expected type string, got null"}]}})"},
  };
  // Traced: empty data parses but gives no result; " null " parses yet is refused as a schema,
  // giving an error at path "schema"; when both texts fail, the data error at "root" is the one
  // reported; "validate":false keeps result null even though 1 is not a string.
  for (const Case& c : cases) {
    CallOutput out = run(c.args);
    ASSERT_TRUE(out.ok) << c.args << ": " << out.error;
    EXPECT_EQ(out.json, c.answer) << c.args;
  }
}

// Held ids and inline texts must give byte-identical answers for validation, schema generation and
// mock data.
TEST(SchemaCall, TextsByArgumentOrByHeldVersionGiveTheSameAnswer) {
  DocumentStore store;
  const std::string data = R"({"a":"x","c":1})";
  // The data has "a" as a string and lacks "b", so two errors follow: the missing required
  // property first, then the type error on "a".
  const std::string schema = R"({"type":"object","required":["a","b"],"properties":{"a":{"type":"number"}}})";
  const std::string data_id = held_id(store, data);
  const std::string schema_id = held_id(store, schema);
  // Left without its closing brace, so each call can append "}" or further fields.
  const std::string by_id = "{\"dataTextId\":" + data_id + ",\"schemaTextId\":" + schema_id;

  CallOutput validated = call("validate_schema", by_id + "}", "", store);
  ASSERT_TRUE(validated.ok) << validated.error;
  EXPECT_EQ(validated.json,
            R"({"dataValid":true,"schemaValid":true,"result":{"valid":false,"errors":[{"path":"root","message":"Missing required property \"b\""},{"path":"a","message":"Expected type number, got string"}]}})");
  // The same schema written out as an escaped string, with the data as the body, must match the
  // answer given by ids.
  EXPECT_EQ(call("validate_schema", R"({"schema":")" + std::string(R"({\"type\":\"object\",\"required\":[\"a\",\"b\"],\"properties\":{\"a\":{\"type\":\"number\"}}})") + "\"}", data, store).json,
            validated.json);

  CallOutput generated = call("generate_schema", "{\"dataTextId\":" + data_id + "}", "", store);
  ASSERT_TRUE(generated.ok) << generated.error;
  EXPECT_EQ(generated.json, call("generate_schema", "", data, store).json);
  // The generated schema arrives as an escaped string inside the answer JSON, so the search
  // matches literal \" and \n; both data keys, a then c, must be required.
  EXPECT_NE(generated.json.find(R"(\"required\": [\n    \"a\",\n    \"c\"\n  ])"), std::string::npos) << generated.json;

  // A fixed seed and "now":0 make the mock output repeatable, so the held and inline runs can be
  // compared byte for byte; the leading comma joins these to the schema field before it.
  const std::string mock_settings = R"(,"profile":"users","count":2,"seed":42,"now":0})";
  CallOutput mocked = call("generate_mock_data", "{\"schemaTextId\":" + schema_id + mock_settings, "", store);
  ASSERT_TRUE(mocked.ok) << mocked.error;
  CallOutput mocked_by_text =
      call("generate_mock_data", R"({"schema":"{\"type\":\"object\",\"required\":[\"a\",\"b\"],\"properties\":{\"a\":{\"type\":\"number\"}}}")" + mock_settings, "", store);
  EXPECT_EQ(mocked.json, mocked_by_text.json);

  // A held text stays held for the next call.
  EXPECT_EQ(call("validate_schema", by_id + "}", "", store).json, validated.json);
}

// Data [1,"a",2,"b",3] against items of type string fails at indices 0, 2 and 4, so there are
// three errors in all.
TEST(SchemaCall, TheFirstErrorsThenAnyRangeOfTheSameValidation) {
  DocumentStore store;
  const std::string ids = "\"dataTextId\":" + held_id(store, "[1,\"a\",2,\"b\",3]") + ",\"schemaTextId\":" +
                          held_id(store, R"({"items":{"type":"string"}})");
  // "limit":2 cuts the list to the first two errors, while "errorCount" still gives the full 3.
  CallOutput first = call("validate_schema", "{" + ids + ",\"limit\":2}", "", store);
  ASSERT_TRUE(first.ok) << first.error;
  EXPECT_EQ(first.json,
            R"({"dataValid":true,"schemaValid":true,"result":{"valid":false,"errors":[{"path":"root[0]","message":"Expected type string, got number"},{"path":"root[2]","message":"Expected type string, got number"}],"errorCount":3}})");
  // Starting at error 1 and asking for 5 returns only the two that remain (root[2], root[4]);
  // total stays 3.
  CallOutput page = call("schema_errors", "{" + ids + ",\"from\":1,\"count\":5}", "", store);
  ASSERT_TRUE(page.ok) << page.error;
  EXPECT_EQ(page.json,
            R"({"from":1,"total":3,"errors":[{"path":"root[2]","message":"Expected type string, got number"},{"path":"root[4]","message":"Expected type string, got number"}]})");
  // A start past the end answers an empty list, not an error.
  EXPECT_EQ(call("schema_errors", "{" + ids + ",\"from\":9}", "", store).json, R"({"from":9,"total":3,"errors":[]})");
  // The formats choice is part of what was validated, and a blank text has no errors to page.
  EXPECT_EQ(call("schema_errors", "{" + ids + ",\"formats\":true,\"count\":1}", "", store).json,
            R"({"from":0,"total":3,"errors":[{"path":"root[0]","message":"Expected type string, got number"}]})");
  EXPECT_FALSE(call("schema_errors", R"({"data":" ","schema":"{}"})", "", store).ok);
}

// Releasing the schema breaks every call that names it, even while the data is still held;
// generate_schema needs only the data id, so it fails only once the data is released as well.
TEST(SchemaCall, AReleasedTextAsksForTheTextAgain) {
  DocumentStore store;
  const std::string data_id = held_id(store, "[1]");
  const std::string schema_id = held_id(store, "{}");
  ASSERT_TRUE(call("release_text", "{\"textId\":" + schema_id + "}", "", store).ok);
  EXPECT_EQ(call("validate_schema", "{\"dataTextId\":" + data_id + ",\"schemaTextId\":" + schema_id + "}", "", store).error,
            kUnknownText);
  EXPECT_EQ(call("generate_mock_data", "{\"schemaTextId\":" + schema_id + "}", "", store).error, kUnknownText);
  ASSERT_TRUE(call("release_text", "{\"textId\":" + data_id + "}", "", store).ok);
  EXPECT_EQ(call("generate_schema", "{\"dataTextId\":" + data_id + "}", "", store).error, kUnknownText);
}

}  // namespace
}  // namespace quillon
