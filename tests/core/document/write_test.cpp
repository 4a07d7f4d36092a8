/*
 * Tests the writer. number_text formats doubles by the JavaScript rules, and json_string quotes
 * and escapes text. write_json, append_json and write_json_pieces lay out a parsed Document
 * compactly or indented, whole or from any node. Documents come from parse_json, so the root is
 * node 0.
 */
#include "core/document/write.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/document/parse.h"

namespace quillon {
namespace {

TEST(NumberText, FollowsTheJavaScriptRules) {
  struct Case {
    double value;
    const char* text;
  };
  // Exponent form starts at 1e21 and below 1e-6: 1e20 prints all its digits but 1e21 prints
  // "1e+21", and 1e-6 prints "0.000001" but 1e-7 prints "1e-7". Negative zero prints "0", and
  // infinity and NaN, which JSON cannot hold, print "null".
  const Case cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {1.5, "1.5"},
      {-42, "-42"},
      {100, "100"},
      {0.1, "0.1"},
      {1e21, "1e+21"},
      {1e20, "100000000000000000000"},
      {123456789012345680000.0, "123456789012345680000"},
      {1.5e-7, "1.5e-7"},
      {1e-6, "0.000001"},
      {1.2345e-6, "0.0000012345"},
      {1e-7, "1e-7"},
      {9007199254740993.0, "9007199254740992"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {5e-324, "5e-324"},
      {-1.25e25, "-1.25e+25"},
      {0.30000000000000004, "0.30000000000000004"},
      {std::numeric_limits<double>::infinity(), "null"},
      {std::nan(""), "null"},
  };
  for (const auto& c : cases) EXPECT_EQ(number_text(c.value), c.text) << c.value;
}

TEST(JsonString, EscapesOnlyWhatMustBeEscaped) {
  EXPECT_EQ(json_string("plain"), "\"plain\"");
  // Only the quote and the backslash are escaped here; the slash is left as it is.
  EXPECT_EQ(json_string("q\"b\\s/"), "\"q\\\"b\\\\s/\"");
  EXPECT_EQ(json_string("\b\f\n\r\t"), "\"\\b\\f\\n\\r\\t\"");
  EXPECT_EQ(json_string(std::string("\x00\x01\x1f\x7f", 4)), "\"\\u0000\\u0001\\u001f\x7f\"");
  EXPECT_EQ(json_string("\xC3\xA9\xE2\x80\xA8\xF0\x9F\x98\x80"), "\"\xC3\xA9\xE2\x80\xA8\xF0\x9F\x98\x80\"");
  EXPECT_EQ(json_string("a\xED\xA0\x80z\xED\xBF\xBF"), "\"a\\ud800z\\udfff\"");
  EXPECT_EQ(json_string("\xED\x9F\xBF"), "\"\xED\x9F\xBF\"");  // U+D7FF is an ordinary character
  // Long runs take the eight-byte path; escapes inside them must still be found.
  EXPECT_EQ(json_string("abcdefghijklmnop\"qrstuvwxyz\n0123"), "\"abcdefghijklmnop\\\"qrstuvwxyz\\n0123\"");
}

TEST(WriteJson, CompactAndIndentedLayouts) {
  auto doc = parse_json(R"( { "a" : [ 1 , { } , [ ] , { "b" : null } ] , "c" : "x" } )");
  ASSERT_TRUE(doc.ok());
  EXPECT_EQ(write_json(doc.value(), 0, Layout::Compact), R"({"a":[1,{},[],{"b":null}],"c":"x"})");
  EXPECT_EQ(write_json(doc.value(), 0, Layout::Indented),
            "{\n  \"a\": [\n    1,\n    {},\n    [],\n    {\n      \"b\": null\n    }\n  ],\n  \"c\": \"x\"\n}");
  // A sub-tree writes on its own, starting at indentation zero.
  NodeId a = doc.value().child(0, 0);
  EXPECT_EQ(write_json(doc.value(), doc.value().child(a, 3), Layout::Indented), "{\n  \"b\": null\n}");
  std::string out = "prefix:";
  // append_json adds to the end of the given string rather than replacing it; child(0, 1) is the
  // value of "c".
  append_json(out, doc.value(), doc.value().child(0, 1), Layout::Compact);
  EXPECT_EQ(out, "prefix:\"x\"");
}

TEST(WriteJson, ScalarsAtTheRoot) {
  for (const char* text : {"null", "true", "false", "0", "\"s\"", "[]", "{}"}) {
    auto doc = parse_json(text);
    ASSERT_TRUE(doc.ok());
    // Scalars and empty containers have nothing to indent, so the indented text equals the input.
    EXPECT_EQ(write_json(doc.value(), 0, Layout::Indented), text);
  }
}

// Written in pieces, the text is the same as written whole: across the
// megabyte boundaries, with a string larger than a piece, and with kept
// number sources.
TEST(WriteJson, PiecesJoinToTheWholeText) {
  // 3 << 20 is 3,145,728 bytes of 'x', and the 60000 rows add megabytes more, each row carrying a
  // number whose source is kept.
  std::string text = "{\"big\":\"" + std::string(3 << 20, 'x') + "\",\"rows\":[";
  for (int i = 0; i < 60000; ++i) text += (i ? "," : "") + std::string("{\"id\":12345678901234567890,\"v\":1.5e3}");
  text += "]}";
  auto doc = parse_json(text);
  ASSERT_TRUE(doc.ok());
  for (Layout layout : {Layout::Compact, Layout::Indented}) {
    std::string joined;
    std::size_t pieces = 0;
    write_json_pieces(doc.value(), 0, layout, [&](std::string_view piece) {
      // The callback must never be handed an empty piece.
      EXPECT_FALSE(piece.empty());
      joined.append(piece);
      ++pieces;
    });
    EXPECT_EQ(joined, write_json(doc.value(), 0, layout));
    // More than two pieces shows the text really was split.
    EXPECT_GT(pieces, 2u);
  }
}

}  // namespace
}  // namespace quillon
