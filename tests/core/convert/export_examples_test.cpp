// Every example of the export rules, writer by writer.
#include "tests/core/case_names.h"
#include "tests/core/convert/convert_test_util.h"

namespace quillon::test {
namespace {

// json is the input text and expected the exact export text.
struct Case {
  ExportFormat format;
  std::string_view json;
  std::string expected;
};

class ExportExample : public ::testing::TestWithParam<Case> {};

// Uses the default SQL table name, so SQL cases expect export_table.
TEST_P(ExportExample, WritesTheListedText) {
  const Case& c = GetParam();
  EXPECT_EQ(exported(c.format, c.json), c.expected) << c.json;
}

// The declaration line that every XML export starts with.
const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// CSV: columns are the union of keys in first-seen order; absent and null fields are left empty; a
// null row is an empty line; nested values become compact JSON with quotes doubled; a primitive or
// empty root gets one "Value" column; inner arrays use their indices as column names, as wide as
// the longest row; 1e21 is written 1e+21.
INSTANTIATE_TEST_SUITE_P(
    Csv, ExportExample,
    ::testing::Values(
        Case{ExportFormat::Csv, R"([{"a":1,"b":"x"},{"b":"y","c":null}])", lines({R"("a","b","c")", R"("1","x",)", R"(,"y",)"})},
        Case{ExportFormat::Csv, R"([{"a":1},null,{"a":2}])", lines({R"("a")", R"("1")", "", R"("2")"})},
        Case{ExportFormat::Csv, R"({"a":{"b":1}})", lines({R"("a")", R"("{""b"":1}")"})},
        Case{ExportFormat::Csv, R"("hi")", lines({R"("Value")", R"("""hi""")"})},
        Case{ExportFormat::Csv, "[]", lines({R"("Value")", R"("[]")"})},
        Case{ExportFormat::Csv, R"([[1,true],[2,false,"x"]])", lines({R"("0","1","2")", R"("1","true",)", R"("2","false","x")"})},
        Case{ExportFormat::Csv, R"([{"n":1e21,"s":"a\nb"}])", lines({R"("n","s")", "\"1e+21\",\"a\nb\""})}),
    NameFrom<&Case::json>());

// YAML: an object in a list opens with "- " and its fields follow on the next lines; a string with
// a newline becomes a "|" block; the string "true" and text with quotes are left unquoted, quotes
// kept with backslashes; empty containers stay [] and {}.
INSTANTIATE_TEST_SUITE_P(
    Yaml, ExportExample,
    ::testing::Values(
        Case{ExportFormat::Yaml, R"([{"a":1,"b":[1,2]}])", lines({"- ", "  a: 1", "  b:", "    - 1", "    - 2"})},
        Case{ExportFormat::Yaml, R"({"a":{"b":"x\ny"}})", lines({"a:", "  b: |", "    x", "    y"})},
        Case{ExportFormat::Yaml, R"({"s":"true"})", "s: true"},
        Case{ExportFormat::Yaml, R"({"q":"say \"hi\""})", R"(q: say \"hi\")"},
        Case{ExportFormat::Yaml, "[]", "[]"},
        Case{ExportFormat::Yaml, "{}", "{}"},
        Case{ExportFormat::Yaml, R"({"a":null,"b":1.5,"c":false})", lines({"a: null", "b: 1.5", "c: false"})},
        Case{ExportFormat::Yaml, "[1,\"x\",null]", lines({"- 1", "- x", "- null"})}),
    NameFrom<&Case::json>());

// SQL: every value is quoted as text, absent fields are NULL, and a single quote is doubled; id is
// INTEGER even though it holds 2.5; a primitive or empty root uses one unquoted "value TEXT"
// column; an object root makes one row with [1] as JSON text.
INSTANTIATE_TEST_SUITE_P(
    Sql, ExportExample,
    ::testing::Values(
        Case{ExportFormat::Sql, R"([{"id":1,"ok":true},{"id":2.5,"name":"O'Brien"}])",
             lines({"CREATE TABLE IF NOT EXISTS export_table (", "  \"id\" INTEGER,", "  \"ok\" BOOLEAN,",
                    "  \"name\" TEXT", ");", "",
                    R"(INSERT INTO export_table ("id", "ok", "name") VALUES ('1', 'true', NULL);)",
                    R"(INSERT INTO export_table ("id", "ok", "name") VALUES ('2.5', NULL, 'O''Brien');)"})},
        Case{ExportFormat::Sql, "5",
             lines({"CREATE TABLE IF NOT EXISTS export_table (", "  value TEXT", ");", "",
                    "INSERT INTO export_table (value) VALUES ('5');"})},
        Case{ExportFormat::Sql, "[]", lines({"CREATE TABLE IF NOT EXISTS export_table (", "  value TEXT", ");", "", ""})},
        Case{ExportFormat::Sql, R"([1,null,"a"])",
             lines({"CREATE TABLE IF NOT EXISTS export_table (", "  value TEXT", ");", "",
                    "INSERT INTO export_table (value) VALUES ('1');", "INSERT INTO export_table (value) VALUES (NULL);",
                    "INSERT INTO export_table (value) VALUES ('a');"})},
        Case{ExportFormat::Sql, R"({"a":[1],"b":null})",
             lines({"CREATE TABLE IF NOT EXISTS export_table (", "  \"a\" TEXT,", "  \"b\" TEXT", ");", "",
                    R"(INSERT INTO export_table ("a", "b") VALUES ('[1]', NULL);)"})}),
    NameFrom<&Case::json>());

// TOML: nested objects become inline tables with spaces inside the braces, yet an object inside
// the array "e" is written without them; a key with a space is quoted, and a string holding a
// quote uses triple quotes; an empty root object writes nothing.
INSTANTIATE_TEST_SUITE_P(
    Toml, ExportExample,
    ::testing::Values(
        Case{ExportFormat::Toml, R"({"a":1,"b":{"c":"x"},"d":[1,2],"e":[{"f":1}]})",
             lines({"a = 1", R"(b = { c = "x" })", "d = [1, 2]", "e = [{f = 1}]"})},
        Case{ExportFormat::Toml, "{}", ""},
        Case{ExportFormat::Toml, R"({"k":null})", "k = null"},
        Case{ExportFormat::Toml, R"({"my key":"a\"b"})", R"("my key" = """a\"b""")"},
        Case{ExportFormat::Toml, R"({"e":{}})", "e = {}"},
        Case{ExportFormat::Toml, "[]", "[]"},
        Case{ExportFormat::Toml, R"([{"a":1},2])", "[{ a = 1 }, 2]"},
        Case{ExportFormat::Toml, "7", "7"}),
    NameFrom<&Case::json>());

// TOON: the objects of a root array are split by a blank line; strings are quoted, and nested
// arrays become "- " lists.
INSTANTIATE_TEST_SUITE_P(
    Toon, ExportExample,
    ::testing::Values(
        Case{ExportFormat::Toon, R"([{"a":"x"},{"a":"y"}])", lines({R"(a: "x")", "", R"(a: "y")"})},
        Case{ExportFormat::Toon, R"({"a":{"b":[1,"s"]},"n":null,"q":"say \"hi\""})",
             lines({"a:", "  b:", "    - 1", R"(    - "s")", "n: null", R"(q: "say \"hi\"")"})},
        Case{ExportFormat::Toon, "[]", "[]"},
        Case{ExportFormat::Toon, "\"x\ny\"", "\"x\ny\""}),
    NameFrom<&Case::json>());

// XML: a root array's items are named item, while an array under a key repeats that key's element;
// an empty object leaves one blank line between its tags; <, &, ' and " are written as entities.
INSTANTIATE_TEST_SUITE_P(
    Xml, ExportExample,
    ::testing::Values(
        Case{ExportFormat::Xml, "null", lines({kDecl, "<root>", "<root />", "</root>"})},
        Case{ExportFormat::Xml, "5", lines({kDecl, "<root>5</root>"})},
        Case{ExportFormat::Xml, R"({"x":1,"y":"a<b"})", lines({kDecl, "<root>", "  <x>1</x>", "  <y>a&lt;b</y>", "</root>"})},
        Case{ExportFormat::Xml, R"({"a":{"b":1},"c":[1,2]})",
             lines({kDecl, "<root>", "  <a>", "    <b>1</b>", "  </a>", "  <c>1</c>", "  <c>2</c>", "</root>"})},
        Case{ExportFormat::Xml, R"([1,{"a":null}])",
             lines({kDecl, "<root>", "  <item>1</item>", "  <item>", "    <a />", "  </item>", "</root>"})},
        Case{ExportFormat::Xml, R"({"e":{},"q":"'\"&"})",
             lines({kDecl, "<root>", "  <e>", "", "  </e>", "  <q>&apos;&quot;&amp;</q>", "</root>"})}),
    NameFrom<&Case::json>());

// The JSON writer pretty-prints with two spaces, drops the outer blanks, and writes 1.50 as 1.5.
INSTANTIATE_TEST_SUITE_P(
    Json, ExportExample,
    ::testing::Values(Case{ExportFormat::Json, R"( {"a":[1,{}],"b":1.50} )",
                           lines({"{", R"(  "a": [)", "    1,", "    {}", "  ],", R"(  "b": 1.5)", "}"})}),
    NameFrom<&Case::json>());

// Text that does not parse passes unchanged through JSON, YAML, TOML and TOON; XML escapes it
// inside root, SQL inserts it as one value with quotes doubled, and CSV alone fails.
TEST(ExportUnparsedText, FollowsEachWritersRule) {
  const std::string bad = "{\"a\": <1> & 'x'";
  for (auto format : {ExportFormat::Json, ExportFormat::Yaml, ExportFormat::Toml, ExportFormat::Toon})
    EXPECT_EQ(exported(format, bad), bad);
  EXPECT_EQ(exported(ExportFormat::Xml, bad), kDecl + "\n<root>{\"a\": &lt;1&gt; &amp; 'x'</root>");
  EXPECT_EQ(exported(ExportFormat::Sql, bad),
            lines({"CREATE TABLE IF NOT EXISTS export_table (", "  value TEXT", ");", "",
                   "INSERT INTO export_table (value) VALUES ('{\"a\": <1> & ''x''');"}));
  auto csv = write_export(ExportFormat::Csv, bad);
  ASSERT_FALSE(csv.ok());
  EXPECT_EQ(csv.error().message, "Unable to convert JSON to CSV");
}

// The formats are listed in a fixed order, and each gets its media type and a default file name
// built from today's UTC date.
TEST(ExportFiles, NamesAndMediaTypes) {
  const std::pair<ExportFormat, std::string_view> types[] = {
      {ExportFormat::Json, "application/json"}, {ExportFormat::Xml, "application/xml"},
      {ExportFormat::Csv, "text/csv"},          {ExportFormat::Yaml, "application/x-yaml"},
      {ExportFormat::Sql, "text/sql"},          {ExportFormat::Toml, "text/toml"},
      {ExportFormat::Toon, "text/plain"}};
  std::vector<std::string_view> order;
  for (const auto& info : export_formats()) order.push_back(info.id);
  EXPECT_EQ(order, (std::vector<std::string_view>{"json", "xml", "csv", "yaml", "sql", "toml", "toon"}));
  for (auto [format, media] : types) {
    // The fields are format, text, file name and SQL table name; the last two are left to their
    // defaults here.
    auto file = export_document({format, "{\"a\":1}", std::nullopt, std::nullopt});
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file.value().media_type, media);
    const std::string ext(export_format_info(format).extension);
    EXPECT_EQ(file.value().file_name, "export-" + utc_date_today() + "." + ext);
  }
  EXPECT_EQ(default_export_file_name(ExportFormat::Yaml, "2026-03-01"), "export-2026-03-01.yaml");
  // A given file name is used as it is, and the table name replaces export_table in the SQL.
  auto named = export_document({ExportFormat::Sql, "[{\"a\":1}]", "mine.sql", "people"});
  ASSERT_TRUE(named.ok());
  EXPECT_EQ(named.value().file_name, "mine.sql");
  EXPECT_NE(named.value().text.find("CREATE TABLE IF NOT EXISTS people ("), std::string::npos);
  // Ids are matched without regard to case; an unknown id yields an empty result.
  EXPECT_EQ(export_format_from_id("YAML"), ExportFormat::Yaml);
  EXPECT_FALSE(export_format_from_id("ini"));
}

// Only the shape is checked, since the date changes from day to day: ten characters with dashes at
// 4 and 7.
TEST(ExportFiles, UtcDateHasIsoShape) {
  const std::string date = utc_date_today();
  ASSERT_EQ(date.size(), 10u);
  EXPECT_EQ(date[4], '-');
  EXPECT_EQ(date[7], '-');
}

}  // namespace
}  // namespace quillon::test
