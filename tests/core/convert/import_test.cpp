// Import: the choice of conversion, and every example of the XML, CSV and YAML
// conversions.
#include "core/convert/csv_import.h"
#include "core/convert/xml_import.h"
#include "core/convert/yaml_import.h"
#include "tests/core/case_names.h"
#include "tests/core/convert/convert_test_util.h"

namespace quillon::test {
namespace {

// Extension matching ignores case and looks only at the last extension; the bare name `"xml"` and
// the media type `image/svg+xml` both pick XML. A `.xml` name stays XML under `text/csv`, while a
// `.json` name under `text/csv` is read as CSV. JSON and unknown inputs pass through.
TEST(ImportChoice, ByMediaTypeThenName) {
  struct Case {
    std::string_view name, mime;
    ImportKind kind;
  };
  const Case cases[] = {
      {"data.YML", "", ImportKind::Yaml},          {"notes.txt", "", ImportKind::PassThrough},
      {"xml", "", ImportKind::Xml},                {"picture", "image/svg+xml", ImportKind::Xml},
      {"data.xml", "text/csv", ImportKind::Xml},   {"data.csv", "", ImportKind::Csv},
      {"a.json", "text/csv", ImportKind::Csv},     {"a.txt", "application/x-yaml", ImportKind::Yaml},
      {"a.txt", "text/x-yml", ImportKind::Yaml},   {"", "", ImportKind::PassThrough},
      {"archive.tar.yaml", "", ImportKind::Yaml},  {"data.json", "application/json", ImportKind::PassThrough},
  };
  for (const auto& c : cases) EXPECT_EQ(choose_import(c.name, c.mime), c.kind) << c.name << " " << c.mime;
}

TEST(ImportChoice, ResultsAndMessages) {
  // The fields are content, file name and media type. A `.txt` name picks no conversion, so even
  // text that is not JSON is handed on unchanged, with `converted_from` left empty.
  auto passed = convert_import({"not json at all", "notes.txt", ""});
  ASSERT_TRUE(passed.ok());
  EXPECT_EQ(passed.value().json, "not json at all");
  EXPECT_FALSE(passed.value().converted_from);
  EXPECT_EQ(passed.value().success_message, "File imported successfully!");

  // Each conversion is chosen by the `f.<kind>` extension; `converted_from` must equal that kind
  // and the message must name the format.
  const std::tuple<std::string_view, std::string_view, std::string_view> converted[] = {
      {"<a>1</a>", "xml", "XML file converted to JSON!"},
      {"h\n1", "csv", "CSV file converted to JSON!"},
      {"a: 1", "yaml", "YAML file converted to JSON!"}};
  for (auto [content, kind, message] : converted) {
    auto result = convert_import({content, std::string("f.") + std::string(kind), ""});
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.value().converted_from, std::string(kind));
    EXPECT_EQ(result.value().success_message, message);
  }
  // Converted documents are pretty JSON.
  EXPECT_EQ(convert_import({"a: [1, {}]", "x.yaml", ""}).value().json,
            lines({"{", R"(  "a": [)", "    1,", "    {}", "  ]", "}"}));
}

// The input text names each parameterized instance through `NameFrom`; the expected JSON is
// compared with the `compact()` form of the imported document.
struct Conversion {
  std::string_view input;
  std::string_view expected;  // compact JSON
};

class XmlExample : public ::testing::TestWithParam<Conversion> {};
TEST_P(XmlExample, Converts) { EXPECT_EQ(compact(import_xml(GetParam().input)), GetParam().expected); }
// Attributes become `@`-prefixed members, repeated children become an array in document order, and
// empty or whitespace-only elements become `""`. Text beside attributes goes under `#text`; text
// mixed with child elements is dropped. Entities and CDATA are resolved, while comments and
// processing instructions vanish. Namespace declarations stay as attributes. Malformed or empty
// input, or an undeclared prefix such as `q:b`, yields `{"_raw": input}`.
INSTANTIATE_TEST_SUITE_P(
    Import, XmlExample,
    ::testing::Values(
        Conversion{R"(<a x="1"><b>2</b><b>3</b><c/></a>)", R"({"a":{"@x":"1","b":["2","3"],"c":""}})"},
        Conversion{R"(<a x="1">hi</a>)", R"({"a":{"@x":"1","#text":"hi"}})"},
        Conversion{"<a>hi</a>", R"({"a":"hi"})"},
        Conversion{"<a> </a>", R"({"a":""})"},
        Conversion{"<a>text<b>1</b>more</a>", R"({"a":{"b":"1"}})"},
        Conversion{"<a><b>", R"({"_raw":"<a><b>"})"},
        Conversion{"", R"({"_raw":""})"},
        Conversion{R"(<a x="1"/>)", R"({"a":{"@x":"1"}})"},
        Conversion{"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a>caf\xc3\xa9 &amp; &#x263A;<!-- c --><?pi x?></a>",
                   "{\"a\":\"caf\xc3\xa9 & \xe2\x98\xba\"}"},
        Conversion{"<a><![CDATA[<b>]]>  </a>", R"({"a":"<b>"})"},
        Conversion{R"(<p:a xmlns:p="urn:p" y="2" xmlns="urn:d"><p:b/><c/><p:b>x</p:b></p:a>)",
                   R"({"p:a":{"@xmlns:p":"urn:p","@y":"2","@xmlns":"urn:d","p:b":["","x"],"c":""}})"},
        Conversion{"<a><q:b/></a>", R"({"_raw":"<a><q:b/></a>"})"},
        Conversion{"<!DOCTYPE a [<!ENTITY e \"hi\">]><a>&e; &e;</a>", R"({"a":"hi hi"})"},
        Conversion{"<a><b><c>1</c></b><b>2</b></a>", R"({"a":{"b":[{"c":"1"},"2"]}})"}),
    NameFrom<&Conversion::input>());

TEST(XmlImport, NeverLoadsExternalResources) {
  // The inputs are an external general entity, an external DTD and an external parameter entity.
  const std::string inputs[] = {
      "<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>",
      "<!DOCTYPE a SYSTEM \"http://127.0.0.1:9/x.dtd\"><a>x</a>",
      "<!DOCTYPE a [<!ENTITY % p SYSTEM \"file:///etc/passwd\"> %p;]><a>x</a>",
  };
  for (const auto& input : inputs) {
    const std::string json = compact(import_xml(input));
    // `"root:x"` would appear only if the named system file's contents had been read in, so its
    // absence shows nothing was loaded; the output is not otherwise checked.
    EXPECT_EQ(json.find("root:x"), std::string::npos) << json;
  }
}

TEST(XmlImport, EntityExpansionBombGivesRawObjectPromptly) {
  std::string bomb = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">";
  // Each level's entity references the previous one ten times, so `lol9` would expand to 10^9
  // copies of `"lol"`.
  for (int i = 1; i <= 9; ++i) {
    std::string previous = i == 1 ? "lol" : "lol" + std::to_string(i - 1);
    bomb += "<!ENTITY lol" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) bomb += "&" + previous + ";";
    bomb += "\">";
  }
  bomb += "]><lolz>&lol9;</lolz>";
  Document doc = import_xml(bomb);
  // The import gives up and returns the raw object instead of expanding the entities.
  ASSERT_EQ(doc.kind(doc.root()), Kind::Object);
  EXPECT_EQ(doc.key(doc.root(), 0), "_raw");

  // Quadratic blow-up: one large entity referenced many times.
  std::string quadratic = "<!DOCTYPE a [<!ENTITY big \"" + std::string(20000, 'x') + "\">]><a>";
  // 20,000 references to a 20,000-character entity would expand to 400 million characters, which
  // also falls back to `_raw`.
  for (int i = 0; i < 20000; ++i) quadratic += "&big;";
  quadratic += "</a>";
  Document q = import_xml(quadratic);
  EXPECT_EQ(q.key(q.root(), 0), "_raw");
}

TEST(XmlImport, ManySmallElementsStayWithinTheExpansionBound) {
  std::string many = "<r>";
  // 200,000 `<a/>` elements contain no entities, so the expansion bound must not count them.
  for (int i = 0; i < 200000; ++i) many += "<a/>";
  many += "</r>";
  Document doc = import_xml(many);
  ASSERT_EQ(doc.key(doc.root(), 0), "r");
  // The repeated `<a/>` elements become one array under `"a"`, the first child of `r`, holding
  // 200,000 empty strings.
  EXPECT_EQ(doc.size(doc.child(doc.child(doc.root(), 0), 0)), 200000u);
}

TEST(XmlImport, DeepNestingDoesNotCrash) {
  std::string deep;
  // 100,000 opening tags and no closing ones: the input is malformed and deeply nested at once, so
  // it must come back as `_raw` rather than crash.
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  Document doc = import_xml(deep);
  EXPECT_EQ(doc.key(doc.root(), 0), "_raw");
}

// The first row gives the keys. A space after a comma is dropped (`" 42"` reads `"42"`), short
// rows get `""` for missing cells, and cells beyond the header are dropped. A repeated header
// keeps the last cell, and a single column gives an array of plain strings.
class CsvExample : public ::testing::TestWithParam<Conversion> {};
TEST_P(CsvExample, Converts) { EXPECT_EQ(compact(import_csv(GetParam().input)), GetParam().expected); }
// Doubled quotes become one quote, blank or whitespace-only lines are skipped, a leading
// byte-order mark is dropped, and an empty header name becomes the key `""`. An integer-like key
// such as `"1"` comes first in the object, ahead of `b` and `a`.
INSTANTIATE_TEST_SUITE_P(
    Import, CsvExample,
    ::testing::Values(
        Conversion{"name,age\n\"Smith, J\", 42\nBo", R"([{"name":"Smith, J","age":"42"},{"name":"Bo","age":""}])"},
        Conversion{"a,a\n1,2", R"([{"a":"2"}])"},
        Conversion{"id\n1\n2,3", R"(["1","2"])"},
        Conversion{"h\n\"say \"\"hi\"\"\"", R"(["say \"hi\""])"},
        Conversion{"\n  \r\n\t\n", "[]"},
        Conversion{"", "[]"},
        Conversion{"a,b\r\n1,2\r\n\r\n3,4,5\r\n", R"([{"a":"1","b":"2"},{"a":"3","b":"4"}])"},
        Conversion{"\xef\xbb\xbf" "a,b\n1,2", R"([{"a":"1","b":"2"}])"},
        Conversion{"b,a,1\nx,y,z", R"([{"1":"z","b":"x","a":"y"}])"},
        Conversion{",x\n1,2", R"([{"":"1","x":"2"}])"},
        Conversion{"a,b\n\"\",\"\"", R"([{"a":"","b":""}])"}),
    NameFrom<&Conversion::input>());

// A quoted field may span lines (RFC 4180): the record goes on, later cells keep their places.
INSTANTIATE_TEST_SUITE_P(
    MultiLineFields, CsvExample,
    ::testing::Values(
        Conversion{"id,note,n\n1,\"first line\nsecond line\",x\n2,plain,y",
                   R"([{"id":"1","note":"first line\nsecond line","n":"x"},{"id":"2","note":"plain","n":"y"}])"},
        Conversion{"a,b\r\n\"x\r\n\r\ny\",2\r\n", R"([{"a":"x\r\n\r\ny","b":"2"}])"},
        Conversion{"a,b\n\"open\n1,2", R"([{"a":"open\n1,2","b":""}])"},
        Conversion{"\"multi\nheader\",b\n1,2", R"([{"multi\nheader":"1","b":"2"}])"}),
    NameFrom<&Conversion::input>());

class YamlExample : public ::testing::TestWithParam<Conversion> {};
TEST_P(YamlExample, Converts) {
  auto doc = import_yaml(GetParam().input);
  // A failed parse prints its message before the test stops.
  ASSERT_TRUE(doc.ok()) << doc.error().message;
  EXPECT_EQ(compact(doc.value()), GetParam().expected);
}
// Only the first document of a stream is read, and empty or comment-only input gives null. `0o17`
// and `0x1F` read as 15 and 31, `.inf` and `.nan` become null, and `yes` and `1_000` stay strings.
// `<<` is an ordinary key, and non-string keys turn into text (`~` gives `""`). `!!str` and
// `!!int` force a type, while `!` gives a string. Big numbers keep their digits, and block scalars
// keep their final break.
INSTANTIATE_TEST_SUITE_P(
    Import, YamlExample,
    ::testing::Values(
        Conversion{"x: 1\n---\ny: 2\n", R"({"x":1})"},
        Conversion{"", "null"},
        Conversion{"# only a comment\n", "null"},
        Conversion{"a: [null, ~, Null, true, False, 0o17, 0x1F, -12, 1.5e3, .5, +1, '1', \"x\", .inf, -.Inf, .nan, yes, 1_000]",
                   R"({"a":[null,null,null,true,false,15,31,-12,1500,0.5,1,"1","x",null,null,null,"yes","1_000"]})"},
        Conversion{"base: &b {x: 1}\nuse: *b\n<<: *b\n", R"({"base":{"x":1},"use":{"x":1},"<<":{"x":1}})"},
        Conversion{"1: one\ntrue: t\n~: n\n[1, 2]: seq\n", R"({"1":"one","true":"t","":"n","[1,2]":"seq"})"},
        Conversion{"s: !!str 5\nn: !!int \"7\"\nt: ! 12\n", R"({"s":"5","n":7,"t":"12"})"},
        Conversion{"big: 12345678901234567890\nexp: 1e400\n", R"({"big":12345678901234567890,"exp":1e400})"},
        Conversion{"text: |\n  line 1\n  line 2\nfolded: >\n  a\n  b\n", R"({"text":"line 1\nline 2\n","folded":"a b\n"})"}),
    NameFrom<&Conversion::input>());

TEST(YamlImport, Failures) {
  struct Case {
    std::string_view input;
    std::string_view message_part;
    std::uint32_t line;
  };
  // `line` is the line the error must report, or 0 when only a positive line is required; for a
  // duplicate key it is the line of the second occurrence, counted across the whole stream.
  const Case cases[] = {
      {"a: 1\na: 2\n", "Duplicate key \"a\"", 2},
      {"x: 1\n---\ny: 1\ny: 2\n", "Duplicate key \"y\"", 4},
      {"a: [1\n", "", 0},
      {"a: *nowhere\n", "Unknown alias *nowhere", 1},
      {"a: b: c\n", "", 1},
      {"%\xa2", "Invalid UTF-8", 1},  // once stalled the parser's scanner
      {"k: v\nx: \xed\xa0\x80\n", "Character U+D800 is not allowed in YAML at line 2, column 4", 2},
      {std::string_view("a: &x\n? D\bUE: \t\0v |t\n", 21), "Character U+0008 is not allowed in YAML", 2},
      // Once crashed inside the YAML library as its parser was freed.
      {"? \n\n ?:    \t ?:    FO:: : ", "cannot use tab for indentation", 3},
  };
  // Every failure must carry a line number both in the `Error` field and in its message text.
  for (const auto& c : cases) {
    auto result = import_yaml(c.input);
    ASSERT_FALSE(result.ok()) << c.input;
    const Error& error = result.error();
    EXPECT_NE(error.message.find(c.message_part), std::string::npos) << error.message;
    EXPECT_NE(error.message.find("at line "), std::string::npos) << error.message;
    EXPECT_GT(error.line, 0u) << error.message;
    if (c.line) EXPECT_EQ(error.line, c.line) << error.message;
  }
  // The same duplicate-key failure must come through `convert_import` for a `.yaml` name, here
  // without a final line break.
  auto via_import = convert_import({"a: 1\na: 2", "d.yaml", ""});
  ASSERT_FALSE(via_import.ok());
  EXPECT_NE(via_import.error().message.find("Duplicate key"), std::string::npos);
}

TEST(YamlImport, AliasExpansionsAreLimited) {
  // Exactly 100 aliases of `*a` are accepted; the next check adds a 101st and expects failure, so
  // the limit lies between the two.
  std::string ok = "a: &a 1\nlist: [";
  for (int i = 0; i < 100; ++i) ok += i ? ", *a" : "*a";
  ok += "]\n";
  EXPECT_TRUE(import_yaml(ok).ok());
  std::string too_many = ok + "one_more: *a\n";
  auto result = import_yaml(too_many);
  ASSERT_FALSE(result.ok());
  EXPECT_NE(result.error().message.find("Too many alias expansions"), std::string::npos);

  // Billion laughs: nine levels of ten aliases each.
  std::string bomb = "a: &a [x, x, x, x, x, x, x, x, x, x]\n";
  for (char level = 'b'; level <= 'j'; ++level) {
    const char prev = static_cast<char>(level - 1);
    bomb += std::string(1, level) + ": &" + level + " [";
    for (int k = 0; k < 10; ++k) bomb += std::string(k ? ", *" : "*") + prev;
    bomb += "]\n";
  }
  auto exploded = import_yaml(bomb);
  ASSERT_FALSE(exploded.ok());
  EXPECT_NE(exploded.error().message.find("Too many alias expansions"), std::string::npos);
}

TEST(YamlImport, DeepNestingDoesNotCrash) {
  std::string deep(50000, '[');
  // 50,000 opening brackets never closed.
  auto result = import_yaml(deep);  // unterminated: an error, not a crash
  EXPECT_FALSE(result.ok());
  // 10,000 nested arrays, properly closed, must parse into an array root without exhausting the
  // stack.
  std::string closed = std::string(10000, '[') + std::string(10000, ']');
  auto nested = import_yaml(closed);
  ASSERT_TRUE(nested.ok()) << nested.error().message;
  EXPECT_EQ(nested.value().kind(nested.value().root()), Kind::Array);
}

}  // namespace
}  // namespace quillon::test
