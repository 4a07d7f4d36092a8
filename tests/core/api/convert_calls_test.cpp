// The conversion calls as the interface makes them.
#include "core/api/call_table.h"
#include "core/api/document_store.h"
#include "tests/core/convert/convert_test_util.h"

namespace quillon::test {
namespace {

// The import call answers in two channels: the JSON answer carries the status and message, and the
// body carries the converted text.
TEST(ConvertCalls, ImportAnswersConvertedTextOrTheRawTextWithTheMessage) {
  DocumentStore store;
  // Only a name is given here, yet the answer reports a conversion from yaml, and the body is the
  // same data as two-space JSON.
  CallOutput converted = call("import_text", R"({"name":"data.yaml"})", "a: 1", store);
  ASSERT_TRUE(converted.ok);
  EXPECT_EQ(compact(converted.json), R"({"ok":true,"convertedFrom":"yaml","message":"YAML file converted to JSON!"})");
  EXPECT_EQ(converted.body, "{\n  \"a\": 1\n}");

  // An empty mediaType with a .txt name leaves the text as it is. convertedFrom is null, unchanged
  // is true, and the body is empty rather than a copy of the input.
  CallOutput passed = call("import_text", R"({"name":"notes.txt","mediaType":""})", "[1]", store);
  EXPECT_EQ(compact(passed.json),
            R"({"ok":true,"convertedFrom":null,"message":"File imported successfully!","unchanged":true})");
  EXPECT_EQ(passed.body, "");

  // A failed conversion still leaves the call ok. The answer holds ok false, the message and the
  // line of the repeated key, which is the second line. The raw text comes back unchanged as the
  // body.
  CallOutput failed = call("import_text", R"({"mediaType":"application/x-yaml"})", "a: 1\na: 2", store);
  ASSERT_TRUE(failed.ok);
  auto answer = parse_json(failed.json);
  ASSERT_TRUE(answer.ok());
  const Document& doc = answer.value();
  EXPECT_EQ(doc.kind(*doc.find(doc.root(), "ok")), Kind::False);
  EXPECT_NE(doc.string(*doc.find(doc.root(), "message")).find("Duplicate key"), std::string_view::npos);
  EXPECT_EQ(doc.number(*doc.find(doc.root(), "line")), 2);
  EXPECT_EQ(failed.body, "a: 1\na: 2");
}

TEST(ConvertCalls, ExportAnswersTheTextWithNameAndMediaType) {
  DocumentStore store;
  // The answer repeats the format and file name and adds the media type. The YAML body has no
  // trailing newline.
  CallOutput out = call("export_document", R"({"format":"yaml","fileName":"export-2026-03-01.yaml"})", R"({"a":[1]})", store);
  ASSERT_TRUE(out.ok) << out.error;
  EXPECT_EQ(compact(out.json), R"({"format":"yaml","fileName":"export-2026-03-01.yaml","mediaType":"application/x-yaml"})");
  EXPECT_EQ(out.body, "a:\n  - 1");

  // With no fileName argument, the answer makes one that starts with "export-". The table argument
  // names the table in the CREATE TABLE statement.
  CallOutput sql = call("export_document", R"({"format":"sql","table":"t"})", "[]", store);
  ASSERT_TRUE(sql.ok);
  EXPECT_NE(sql.body.find("CREATE TABLE IF NOT EXISTS t ("), std::string::npos);
  EXPECT_NE(sql.json.find("\"fileName\":\"export-"), std::string::npos);

  // Unlike import, export failures fail the call itself: a body that is not JSON, an unknown
  // format, or no format at all.
  CallOutput csv = call("export_document", R"({"format":"csv"})", "nope", store);
  EXPECT_FALSE(csv.ok);
  EXPECT_EQ(csv.error, "Unable to convert JSON to CSV");
  EXPECT_FALSE(call("export_document", R"({"format":"ini"})", "{}", store).ok);
  EXPECT_FALSE(call("export_document", "{}", "{}", store).ok);
  // Blank text (wide white space included) is nothing to export, in every format:
  // no body, so the host opens no save dialog.
  for (const char* format : {"json", "csv", "sql"}) {
    CallOutput blank = call("export_document", std::string(R"({"format":")") + format + "\"}", " \n\t\u3000", store);
    ASSERT_TRUE(blank.ok) << format;
    EXPECT_EQ(compact(blank.json), std::string(R"({"format":")") + format + R"(","blank":true})");
    EXPECT_TRUE(blank.body.empty());
  }

  // export_formats needs no arguments and no body. Each entry gives the format, its extension, its
  // media type and a default file name.
  CallOutput formats = call("export_formats", "", "", store);
  ASSERT_TRUE(formats.ok);
  EXPECT_NE(formats.json.find(R"({"format":"toon","extension":"toon","mediaType":"text/plain","fileName":"export-)"),
            std::string::npos);
}

}  // namespace
}  // namespace quillon::test
