/*
 * Runs parse_json over the JSONTestSuite corpus and over hand-picked texts. Files named y_ must
 * parse and write back to a fixed point, and files named n_ must fail with a message and a line.
 * The hand cases pin exact error messages with line and column, UTF-16 string handling, when a
 * number keeps its source text, and million-deep nesting. Written text from write_json or
 * number_text is fed back to parse_json, so these tests also tie the parser and the writer
 * together.
 */
#include "core/document/parse.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/document/write.h"
#include "tests/core/document/corpus_file.h"

namespace quillon {
namespace {

TEST(ParseJson, TestSuiteCases) {
  // Without the corpus directory the test is skipped rather than failed.
  std::filesystem::path dir = std::filesystem::path(QUILLON_CORPUS_DIR) / "JSONTestSuite" / "test_parsing";
  if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no corpus at " << dir;
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    std::string text = read_file(entry.path());
    auto result = parse_json(text);
    ++seen;
    // rfind with position 0 only tests for the prefix. Files with any other prefix are read and
    // counted, but their result is not checked.
    if (name.rfind("y_", 0) == 0) {
      EXPECT_TRUE(result.ok()) << name << ": " << (result.ok() ? "" : result.error().message);
      if (result.ok()) {
        // What we write must read back to the same writing.
        std::string written = write_json(result.value(), 0, Layout::Compact);
        auto again = parse_json(written);
        ASSERT_TRUE(again.ok()) << name << ": " << written;
        EXPECT_EQ(write_json(again.value(), 0, Layout::Compact), written) << name;
      }
    } else if (name.rfind("n_", 0) == 0) {
      EXPECT_FALSE(result.ok()) << name;
      if (!result.ok()) {
        EXPECT_FALSE(result.error().message.empty()) << name;
        // Lines are counted from 1, so a failure must always carry a real position.
        EXPECT_GE(result.error().line, 1u) << name;
      }
    }
  }
  // Guards against a wrong or nearly empty corpus directory passing with only a few files.
  EXPECT_GT(seen, 300);
}

// Only checks that parsing, and indented writing of whatever parses, return at all; no result is
// compared.
TEST(ParseJson, TransformCasesNeverCrash) {
  std::filesystem::path dir = std::filesystem::path(QUILLON_CORPUS_DIR) / "JSONTestSuite" / "test_transform";
  if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no corpus at " << dir;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    auto result = parse_json(read_file(entry.path()));
    if (result.ok()) write_json(result.value(), 0, Layout::Indented);
  }
}

// An input text and the exact full message parse_json must give for it.
struct BadCase {
  const char* text;
  const char* message;
};

TEST(ParseJson, MessagesSayWhatWasFoundAndWhere) {
  // Columns are 1-based and point at the offending character; in {"a":1,} the '}' is the eighth
  // character, so column 8. At the end of the text the column is one past the last character, so
  // three spaces report column 4.
  const BadCase cases[] = {
      {"", "Expected a value but found the end of the text at line 1, column 1"},
      {"   ", "Expected a value but found the end of the text at line 1, column 4"},
      {"{\"a\":1,}", "Expected a member name in double quotes but found '}' at line 1, column 8. Trailing commas are not allowed in JSON"},
      {"[1,\n 2,\n]", "Expected a value but found ']' at line 3, column 1. Trailing commas are not allowed in JSON"},
      {"{a:1}", "Expected a member name in double quotes or '}' but found 'a' at line 1, column 2"},
      {"{\"a\" 1}", "Expected ':' after the member name but found '1' at line 1, column 6"},
      {"[1 2]", "Expected ',' or ']' after an array element but found '2' at line 1, column 4"},
      {"{\"a\":1 \"b\":2}", "Expected ',' or '}' after an object member but found '\"' at line 1, column 8"},
      {"{} x", "Expected the end of the text after the JSON value but found 'x' at line 1, column 4"},
      {"[True]", "Expected a value but found 'True' at line 1, column 2"},
      {"[undefined]", "Expected a value but found 'undefined' at line 1, column 2"},
      {"['a']", "Expected a value but found \"'\" at line 1, column 2. Strings must be in double quotes"},
      {"[1] // note", "Expected the end of the text after the JSON value but found '/' at line 1, column 5. Comments are not allowed in JSON"},
      {"[01]", "Found a number with a leading zero ('01'); numbers may not start with 0 at line 1, column 2"},
      {"[-]", "Expected a digit after '-' but found ']' at line 1, column 3"},
      {"[1.]", "Expected a digit after the decimal point but found ']' at line 1, column 4"},
      {"[1e]", "Expected a digit in the exponent but found ']' at line 1, column 4"},
      {"\"abc", "Expected '\"' to end the string that starts at line 1, column 1 but found the end of the text at line 1, column 5"},
      {"\"a\nb\"", "Found a line break inside a string (write it as \\n) at line 1, column 3"},
      {"\"a\tb\"", "Found the control character U+0009 inside a string (control characters must be escaped) at line 1, column 3"},
      {"\"\\x\"", "Found the invalid escape '\\x' inside a string at line 1, column 2"},
      {"\"\\u12G4\"", "Expected four hexadecimal digits after '\\u' but found 'G4' at line 1, column 6"},
      {"\"\xff\"", "Found the invalid UTF-8 byte 0xFF inside a string at line 1, column 2"},
      // Columns count UTF-16 units: the emoji takes two.
      {"[\"\xF0\x9F\x98\x80\", x]", "Expected a value but found 'x' at line 1, column 8"},
      {"\xEF\xBB\xBF{}", "Expected a value but found '\xEF\xBB\xBF' (U+FEFF) at line 1, column 1"},
  };
  for (const auto& c : cases) {
    auto result = parse_json(c.text);
    ASSERT_FALSE(result.ok()) << c.text;
    EXPECT_EQ(result.error().message, c.message) << c.text;
  }
  // On the second line, two spaces, "a", the colon and a space put "tru" at column 8.
  auto r = parse_json("{\n  \"a\": tru\n}");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().line, 2u);
  EXPECT_EQ(r.error().column, 8u);
}

TEST(ParseJson, StringsFollowUtf16Rules) {
  // The five strings are a surrogate pair, a lone high surrogate, a lone low surrogate followed by
  // x, simple escapes, and two high surrogates in a row.
  auto doc = parse_json(R"(["\ud83d\ude00", "\ud800", "\udc00x", "\u00e9\n\/", "\ud800\ud800"])");
  ASSERT_TRUE(doc.ok());
  const Document& d = doc.value();
  // The root array is node 0, and child(0, i) is its i-th element.
  EXPECT_EQ(d.string(d.child(0, 0)), "\xF0\x9F\x98\x80");
  EXPECT_EQ(d.string(d.child(0, 1)), "\xED\xA0\x80");  // kept as WTF-8
  EXPECT_EQ(d.string(d.child(0, 2)), "\xED\xB0\x80x");
  EXPECT_EQ(d.string(d.child(0, 3)), "\xC3\xA9\n/");
  // Lone surrogates write back as escapes; the pair as the character itself.
  EXPECT_EQ(write_json(d, 0, Layout::Compact),
            "[\"\xF0\x9F\x98\x80\",\"\\ud800\",\"\\udc00x\",\"\xC3\xA9\\n/\",\"\\ud800\\ud800\"]");
}

// number_source stays empty when writing the double gives an equal value; otherwise the text is
// kept and written verbatim. For example, 9007199254740993 is 2^53 + 1 and rounds to
// 9007199254740992, so its source is kept, while 1.50 only loses a zero and is not. Out-of-range
// texts are kept too: 1e400 reads as the largest finite double and 1e-400 as zero.
TEST(ParseJson, NumbersKeepSourceOnlyWhenTheDoubleWouldChangeThem) {
  struct Case {
    const char* text;
    double value;
    const char* source;  // "" when the double is exact
    const char* written;
  };
  const Case cases[] = {
      {"1.50", 1.5, "", "1.5"},
      {"1e2", 100, "", "100"},
      {"-0", -0.0, "", "0"},
      {"0.1", 0.1, "", "0.1"},
      {"1E-7", 1e-7, "", "1e-7"},
      {"123456789012345", 123456789012345.0, "", "123456789012345"},
      {"9007199254740993", 9007199254740992.0, "9007199254740993", "9007199254740993"},
      {"12345678901234567890", 12345678901234567890.0, "12345678901234567890", "12345678901234567890"},
      {"9007199254740992", 9007199254740992.0, "", "9007199254740992"},
      {"1.0000000000000000", 1.0, "", "1"},
      {"0.30000000000000004", 0.30000000000000004, "", "0.30000000000000004"},
      {"-65.613616999999977", -65.613616999999977, "-65.613616999999977", "-65.613616999999977"},
      {"1e400", 1.7976931348623157e308, "1e400", "1e400"},
      {"-1e400", -1.7976931348623157e308, "-1e400", "-1e400"},
      {"1e-400", 0.0, "1e-400", "1e-400"},
      {"1.7976931348623157e308", 1.7976931348623157e308, "", "1.7976931348623157e+308"},
  };
  for (const auto& c : cases) {
    auto doc = parse_json(c.text);
    ASSERT_TRUE(doc.ok()) << c.text;
    // A text holding one value has that value as node 0.
    EXPECT_EQ(doc.value().kind(0), Kind::Number);
    EXPECT_EQ(doc.value().number(0), c.value) << c.text;
    EXPECT_EQ(doc.value().number_source(0), c.source) << c.text;
    EXPECT_EQ(write_json(doc.value(), 0, Layout::Compact), c.written) << c.text;
  }
}

// Texts with more digits than fit the fast ways: 16–19 significant digits,
// halfway cases, exponents beyond 10^22, subnormals. The double must be the
// correctly rounded one (strtod) and the source kept exactly when the shortest
// text of that double has another decimal value.
TEST(ParseJson, LongNumbersReadExactlyAndKeepSourceOnlyWhenNeeded) {
  struct Case {
    const char* text;
    bool kept;
  };
  const Case cases[] = {
      {"43.418052999999986", false},    // 17 digits, already the shortest text
      {"43.42027300000001", false},     // 16 digits, the shortest text
      {"43.420273000000009", true},     // a 16-digit text reads back the same
      {"18014398509481986", true},      // halfway between doubles: ties to even
      {"123456789012345678e5", true},   // 18 digits
      {"1.2345678901234567e30", false}, // 17 digits, exponent beyond 10^22
      {"12e30", false},
      {"1e23", false},
      {"0.1000000000000000055511151231257827", true},
      {"4.9e-324", true},
      {"-2.2250738585072011e-308", true},
      {"1.7976931348623158e308", true},
      {"99999999999999999999", true},
      // Kept texts, held either as their decimal or as text: both come back
      // exactly as written.
      {"-9007199254740993", true},
      {"9007199254740993.0", true},
      {"-0.0000065613616999999977", true},
      {"0.00000065613616999999977", true},
      {"65613616999999977e-21", true},
      {"9.007199254740993e15", true},
  };
  for (const auto& c : cases) {
    auto doc = parse_json(c.text);
    ASSERT_TRUE(doc.ok()) << c.text;
    // strtod gives the correctly rounded double, which the parser must match exactly.
    const double expected = std::strtod(c.text, nullptr);
    EXPECT_EQ(doc.value().number(0), expected) << c.text;
    EXPECT_EQ(doc.value().number_source(0), c.kept ? c.text : "") << c.text;
    // When nothing is kept, the written text must equal the writer's own number_text of the
    // double.
    EXPECT_EQ(write_json(doc.value(), 0, Layout::Compact), c.kept ? std::string(c.text) : number_text(expected))
        << c.text;
  }
}

// Each bracket pair is one node, so node_count equals the depth. Each scope's end destroys its
// document, so freeing must also cope with this depth.
TEST(ParseJson, MillionNestedArraysParseWriteAndFree) {
  const std::size_t depth = 1'000'000;
  std::string text(depth, '[');
  text.append(depth, ']');
  {
    auto doc = parse_json(text);
    ASSERT_TRUE(doc.ok());
    EXPECT_EQ(doc.value().node_count(), depth);
    EXPECT_EQ(write_json(doc.value(), 0, Layout::Compact), text);
  }
  {
    // Indented text grows with the square of the depth, so a shallower tower
    // shows the indented writer is iterative too.
    std::string tower(3000, '[');
    tower.append(3000, ']');
    auto doc = parse_json(tower);
    ASSERT_TRUE(doc.ok());
    std::string indented = write_json(doc.value(), 0, Layout::Indented);
    // brackets, two line breaks and 4k+2 spaces for each of the 2999 non-empty levels
    EXPECT_EQ(indented.size(), 6000u + 2 * 2999 + 2 * 2998 * 2999 + 2 * 2999);
    // The outermost bracket is followed by a line break and two spaces of indentation for the
    // first level.
    EXPECT_EQ(indented.substr(0, 4), "[\n  ");
  }
  // A million single-member objects nested through the member "a", with 1 at the bottom, must
  // write back byte for byte.
  std::string objects;
  for (std::size_t i = 0; i < depth; ++i) objects += "{\"a\":";
  objects += "1";
  objects.append(depth, '}');
  auto doc = parse_json(objects);
  ASSERT_TRUE(doc.ok());
  EXPECT_EQ(write_json(doc.value(), 0, Layout::Compact), objects);
  // Dropping the final ']' leaves the outermost array unclosed, so the parser reaches the end of
  // the text with a million levels still open.
  text.pop_back();
  auto bad = parse_json(text);
  ASSERT_FALSE(bad.ok());
  EXPECT_NE(bad.error().message.find("found the end of the text"), std::string::npos);
}

}  // namespace
}  // namespace quillon
