// The export writers' repairs: valid TOML and YAML for every document those
// formats can hold, safe SQL names, XML that reads back, TOON escapes, and
// bounded CSV and SQL tables.
#include "tests/core/convert/convert_test_util.h"

namespace quillon::test {
namespace {

// Each case expects exactly one line per top-level key: nested objects are written as inline
// tables and empty containers as `{}` or `[]`, at every depth and also inside arrays.
TEST(TomlExport, NestedTablesAndEmptyContainersAreInlineTables) {
  EXPECT_EQ(exported(ExportFormat::Toml, R"({"x":{"a":{"b":1}}})"), "x = { a = { b = 1 } }");
  EXPECT_EQ(exported(ExportFormat::Toml, R"({"e":[{"f":{"g":[1,{"h":{}}]}}]})"), "e = [{f = { g = [1, {h = {}}] }}]");
  EXPECT_EQ(exported(ExportFormat::Toml, R"({"m":[[1,2],[]],"o":{"p":[]}})"), "m = [[1, 2], []]\no = { p = [] }");
}

TEST(TomlExport, WritesTheEscapesTomlRequires) {
  struct Case {
    // The input JSON and the exact TOML text expected from it.
    std::string_view json, toml;
  };
  const Case cases[] = {
      {R"({"back\\slash":1})", R"("back\\slash" = 1)"},
      {R"({"q\"k":1})", R"("q\"k" = 1)"},
      {R"({"tab\tkey":1})", "\"tab\tkey\" = 1"},
      {R"({"nl\nkey":1})", R"("nl\nkey" = 1)"},
      {R"({"":1})", R"("" = 1)"},
      {R"({"s":"bell\u0007 del\u007f"})", R"(s = "bell\u0007 del\u007F")"},
      {R"({"s":"cr\r only"})", R"(s = "cr\r only")"},
      {R"({"s":"C:\\dir\\"})", R"(s = """C:\\dir\\""")"},
      {R"({"s":"\nstarts with a break\r\n"})", "s = \"\"\"\\nstarts with a break\\r\n\"\"\""},
      {R"({"s":"ends with quote\""})", R"(s = """ends with quote\"""")"},
  };
  // Streaming `c.json` after the check names the failing input in the report.
  for (const auto& c : cases) EXPECT_EQ(exported(ExportFormat::Toml, c.json), c.toml) << c.json;
}

// A list item that is itself a non-empty list leaves `"- "` alone on its line, trailing space
// included, and indents its items two spaces below.
TEST(YamlExport, EmptyContainersStayOnTheirLine) {
  EXPECT_EQ(exported(ExportFormat::Yaml, R"({"a":{},"b":[],"c":{"d":[]}})"), lines({"a: {}", "b: []", "c:", "  d: []"}));
  EXPECT_EQ(exported(ExportFormat::Yaml, R"([[],{},[[]]])"), lines({"- []", "- {}", "- ", "  - []"}));
}

// Every nesting level adds two spaces whatever the key's length, and a list directly inside a list
// item shares its line (`"- - 1"`), with its next item aligned under the inner dash.
TEST(YamlExport, NestedListsUseFixedIndentation) {
  EXPECT_EQ(exported(ExportFormat::Yaml, R"({"x":[{"a":1,"b":[[1,2],{"c":3}]}]})"),
            lines({"x:", "  - a: 1", "    b:", "      - - 1", "        - 2", "      - c: 3"}));
  // 200 levels stay linear in size.
  std::string deep;
  // Builds 200 levels of `[{"k": ... }]` around the number 1.
  for (int i = 0; i < 200; ++i) deep += "[{\"k\":";
  deep += "1";
  for (int i = 0; i < 200; ++i) deep += "}]";
  // The bound of 200,000 bytes allows an average of 1000 bytes per level, and the TOON writer is
  // held to the same limit.
  EXPECT_LT(exported(ExportFormat::Yaml, deep).size(), 200u * 1000u);
  EXPECT_LT(exported(ExportFormat::Toon, deep).size(), 200u * 1000u);
}

// A string is double-quoted when its bare form would be empty, have edge spaces, hold `": "` or `"
// #"`, end with a colon, start with an indicator character or quote, read as null or `~`, or hold
// a line separator or DEL. A colon with no space after it or a hash with no space before it stays
// bare (`a:b#c`).
TEST(YamlExport, QuotesStringsWhoseBareFormWouldNotReadBack) {
  struct Case {
    std::string_view json, yaml;
  };
  const Case cases[] = {
      {R"({"k":""})", R"(k: "")"},
      {R"({"k":" lead"})", R"(k: " lead")"},
      {R"({"k":"trail "})", R"(k: "trail ")"},
      {R"({"k":"a: b"})", R"(k: "a: b")"},
      {R"({"k":"a #b"})", R"(k: "a #b")"},
      {R"({"k":"ends:"})", R"(k: "ends:")"},
      {R"({"k":"- x"})", R"(k: "- x")"},
      {R"({"k":"[x"})", R"(k: "[x")"},
      {R"({"k":"{x"})", R"(k: "{x")"},
      {R"({"k":"&x"})", R"(k: "&x")"},
      {R"({"k":"*x"})", R"(k: "*x")"},
      {R"({"k":"!x"})", R"(k: "!x")"},
      {R"({"k":"|x"})", R"(k: "|x")"},
      {R"({"k":">x"})", R"(k: ">x")"},
      {R"({"k":"%x"})", R"(k: "%x")"},
      {R"({"k":"@x"})", R"(k: "@x")"},
      {R"({"k":"`x"})", R"(k: "`x")"},
      {R"({"k":"'x"})", R"(k: "'x")"},
      {R"({"k":"\"x"})", R"(k: \"x)"},  // the bare form starts with a backslash and parses
      {R"({"k":"null"})", R"(k: "null")"},
      {R"({"k":"~"})", R"(k: "~")"},
      {R"({"k":"x\u2028y"})", R"(k: "x\u2028y")"},
      {R"({"k":"del\u007f"})", R"(k: "del\u007f")"},
      {R"({"k":"plain text: no"})", R"(k: "plain text: no")"},
      {R"({"k":"a:b#c"})", "k: a:b#c"},
      {R"({"k":"123"})", "k: 123"},
      {R"({"k":"tab\there"})", R"(k: tab\there)"},
  };
  // Streaming `c.json` after the check names the failing input in the report.
  for (const auto& c : cases) EXPECT_EQ(exported(ExportFormat::Yaml, c.json), c.yaml) << c.json;
}

// Keys holding `": "`, starting with `"- "`, empty, spanning lines or equal to the merge key `<<`
// are quoted; an inner space alone leaves a key bare.
TEST(YamlExport, KeysThatWouldNotParseAreQuoted) {
  EXPECT_EQ(exported(ExportFormat::Yaml, R"({"a: b":1,"- x":2,"":3,"multi\nline":4,"plain key":5,"<<":6})"),
            lines({R"("a: b": 1)", R"("- x": 2)", R"("": 3)", R"("multi\nline": 4)", "plain key: 5", R"("<<": 6)"}));
  // At 1500 characters the key exceeds the 1024-character limit YAML sets on implicit keys, so it
  // goes on a `"? "` line, with `":"` alone on the next line and the value indented below.
  const std::string long_key(1500, 'k');
  EXPECT_EQ(exported(ExportFormat::Yaml, "{\"" + long_key + "\":[1]}"), lines({"? \"" + long_key + "\"", ":", "  - 1"}));
}

TEST(YamlExport, MultiLineStringsReadBackExactly) {
  // Followed by more content, a block without a final line break strips it.
  EXPECT_EQ(exported(ExportFormat::Yaml, R"({"a":"x\ny","b":1})"), lines({"a: |-", "  x", "  y", "b: 1"}));
  // A text ending in one line break keeps the plain `|` indicator; the expected output then has a
  // line of two spaces before `b`.
  EXPECT_EQ(exported(ExportFormat::Yaml, R"({"a":"x\n","b":1})"), lines({"a: |", "  x", "  ", "b: 1"}));
  // A first line that starts with spaces needs the explicit indentation indicator `2`; otherwise a
  // reader would take those spaces as the block's indentation and drop them from the text.
  EXPECT_EQ(exported(ExportFormat::Yaml, R"({"a":"  indented\nnext"})"), lines({"a: |2", "    indented", "  next"}));
  // Two trailing breaks, and a `\r\n` pair, cannot be held by a block, so the value falls back to
  // a double-quoted string with escapes.
  EXPECT_EQ(exported(ExportFormat::Yaml, R"({"a":"x\n\n"})"), R"(a: "x\n\n")");
  EXPECT_EQ(exported(ExportFormat::Yaml, R"({"a":"x\r\ny"})"), R"(a: "x\r\ny")");
  // With nothing after it, a block whose text has no final break uses plain `|`, both as a list
  // item and as the whole document.
  EXPECT_EQ(exported(ExportFormat::Yaml, R"(["x\ny"])"), lines({"- |", "  x", "  y"}));
  EXPECT_EQ(exported(ExportFormat::Yaml, "\"x\\ny\""), lines({"|", "  x", "  y"}));
}

// The column name is wrapped in double quotes with its inner quote doubled, so the whole key stays
// one identifier; values go in single quotes. With no table name given, the table is
// `export_table`.
TEST(SqlExport, ColumnNamesAndTableNamesCannotInject) {
  const std::string text = exported(ExportFormat::Sql, R"([{"x\") VALUES ('1'); DROP TABLE users; --":"v"}])");
  EXPECT_EQ(text, lines({"CREATE TABLE IF NOT EXISTS export_table (",
                         R"(  "x"") VALUES ('1'); DROP TABLE users; --" TEXT)", ");", "",
                         R"(INSERT INTO export_table ("x"") VALUES ('1'); DROP TABLE users; --") VALUES ('v');)"}));
  // The third argument is the table name. A scalar root becomes one row in a single column named
  // `value`. A name holding characters outside letters, digits and underscores is double-quoted,
  // while `my_table2` is written bare.
  EXPECT_EQ(exported(ExportFormat::Sql, "1", "t; DROP TABLE x"),
            lines({R"(CREATE TABLE IF NOT EXISTS "t; DROP TABLE x" ()", "  value TEXT", ");", "",
                   R"(INSERT INTO "t; DROP TABLE x" (value) VALUES ('1');)"}));
  EXPECT_EQ(exported(ExportFormat::Sql, "1", "my_table2"),
            lines({"CREATE TABLE IF NOT EXISTS my_table2 (", "  value TEXT", ");", "",
                   "INSERT INTO my_table2 (value) VALUES ('1');"}));
}

TEST(XmlExport, TextIsNeverReindentedAndNamesAreMadeValid) {
  const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  // The text's second line starts at column zero, because indenting it would change the element's
  // text.
  EXPECT_EQ(exported(ExportFormat::Xml, R"({"a":{"b":"x\ny"}})"),
            lines({decl, "<root>", "  <a>", "    <b>x", "y</b>", "  </a>", "</root>"}));
  // Each character not allowed in a name becomes one underscore, as in `b__evil___c`; names
  // starting with `@`, `#` or a digit, and the empty name, get a leading underscore; hyphens, dots
  // and `é` are kept. The key `"0"` comes out first, ahead of keys listed before it in the input.
  EXPECT_EQ(exported(ExportFormat::Xml, R"({"@x":1,"#text":2,"0":3,"first name":4,"b><evil/><c":5,"ok-name.1":6,"":7,"é":8})"),
            lines({decl, "<root>", "  <_0>3</_0>", "  <_x>1</_x>", "  <_text>2</_text>", "  <first_name>4</first_name>",
                   "  <b__evil___c>5</b__evil___c>", "  <ok-name.1>6</ok-name.1>", "  <_>7</_>", "  <é>8</é>",
                   "</root>"}));
  std::string deep;
  for (int i = 0; i < 200; ++i) deep += "{\"k\":";
  deep += "1";
  for (int i = 0; i < 200; ++i) deep += "}";
  // 200 nested objects must stay under 100,000 bytes, 500 bytes a level on average.
  EXPECT_LT(exported(ExportFormat::Xml, deep).size(), 100'000u);
}

TEST(ToonExport, EscapesBackslashesAndQuotesAwkwardKeys) {
  // A quoted value's backslashes are doubled, so the trailing backslash cannot escape the closing
  // quote.
  EXPECT_EQ(exported(ExportFormat::Toon, R"({"p":"C:\\dir\\"})"), R"(p: "C:\\dir\\")");
  // Keys with a colon, quote, line break or edge spaces are quoted; the line break stays a raw
  // newline inside the quotes, and an inner space alone leaves a key bare.
  EXPECT_EQ(exported(ExportFormat::Toon, R"({"a:b":1,"q\"":2,"l\nf":3," pad ":4,"plain key":5})"),
            lines({R"("a:b": 1)", R"("q\"": 2)", "\"l\nf\": 3", R"(" pad ": 4)", "plain key: 5"}));
  EXPECT_EQ(exported(ExportFormat::Toon, R"([[1,[2]],{"e":[]}])"), lines({"- 1", "- - 2", "", "e:", "  []"}));
}

TEST(TableExports, RefuseTablesBeyondFiftyMillionCells) {
  // 8,000 records each with its own key: 64 million cells.
  std::string json = "[";
  // Keys `k0` to `k7999` differ in every record, so the table gets 8,000 columns as well as 8,000
  // rows.
  for (int i = 0; i < 8000; ++i) json += (i ? ",{\"k" : "{\"k") + std::to_string(i) + "\":0}";
  json += "]";
  auto csv = write_export(ExportFormat::Csv, json);
  ASSERT_FALSE(csv.ok());
  // A refused table reports the same general conversion message as any other failure, with nothing
  // about its size.
  EXPECT_EQ(csv.error().message, "Unable to convert JSON to CSV");
  auto sql = write_export(ExportFormat::Sql, json);
  ASSERT_FALSE(sql.ok());
  EXPECT_EQ(sql.error().message, "Unable to convert JSON to SQL");
  // Below the bound both write.
  EXPECT_TRUE(write_export(ExportFormat::Csv, R"([{"a":1},{"b":2}])").ok());
}

TEST(Writers, DeepNestingDoesNotCrash) {
  const std::size_t depth = 200'000;
  // 200,000 nested empty arrays, which `parse_json` must accept before the writers are tried.
  std::string json(depth, '[');
  json.append(depth, ']');
  auto doc = parse_json(json);
  ASSERT_TRUE(doc.ok());
  // Each text writer must return something and both table writers must succeed, even though the
  // test does not check the output's content.
  EXPECT_FALSE(write_xml_export(doc.value()).empty());
  EXPECT_FALSE(write_yaml_export(doc.value()).empty());
  EXPECT_FALSE(write_toml_export(doc.value()).empty());
  EXPECT_FALSE(write_toon_export(doc.value()).empty());
  EXPECT_TRUE(write_csv_export(doc.value()).ok());
  EXPECT_TRUE(write_sql_export(doc.value()).ok());
}

TEST(Writers, KeepNumbersExactly) {
  // `id` exceeds 64-bit integers and `1e400` exceeds double range; both must keep their written
  // digits, `-0` comes out as `0`, and `0.1` keeps its short form.
  const std::string json = R"({"id":12345678901234567890,"x":1e400,"s":-0,"f":0.1})";
  EXPECT_EQ(exported(ExportFormat::Yaml, json), lines({"id: 12345678901234567890", "x: 1e400", "s: 0", "f: 0.1"}));
  EXPECT_EQ(exported(ExportFormat::Toml, json), lines({"id = 12345678901234567890", "x = 1e400", "s = 0", "f = 0.1"}));
  // CSV quotes every header and every value, numbers included.
  EXPECT_EQ(exported(ExportFormat::Csv, json), lines({R"("id","x","s","f")", R"("12345678901234567890","1e400","0","0.1")"}));
}

}  // namespace
}  // namespace quillon::test
