/*
 * Tests the four text actions behind the editor's buttons: beautify, minify, stringify and
 * unstringify. Each takes raw text and returns a TextActionResult. On success it holds the new
 * text; it always holds a notice kind, a message and a code, and for invalid JSON also the
 * parser's detail and an offer to fix. Blank input, including text made only of wide white space,
 * gives every action the same info result.
 */
#include "core/edit/text_actions.h"

#include <gtest/gtest.h>

#include <string>

namespace quillon {
namespace {

// The message unstringify gives when handed JSON that is not a string.
const char* kAlreadyParsed = "JSON is already parsed \xE2\x80\x94 it is not a string.";

TEST(TextActions, BlankTextAsksForJson) {
  for (const char* blank : {"", "   ", "\n\t\xC2\xA0"}) {
    // The four actions share one signature, so they can be looped over as function pointers.
    for (auto action : {beautify_text, minify_text, stringify_text, unstringify_text}) {
      TextActionResult r = action(blank);
      EXPECT_FALSE(r.text.has_value());
      EXPECT_EQ(r.notice, NoticeKind::Info);
      EXPECT_EQ(r.message, "Please add JSON first!");
      EXPECT_EQ(r.code, "addJsonFirst");
    }
  }
}

TEST(TextActions, BeautifyUnwrapsStringsAndRewritesNumbers) {
  struct Case {
    const char* input;
    const char* output;
  };
  // A string whose content parses is unwrapped, layer by layer, and its value beautified, so "42"
  // gives 42. A string whose content is not JSON, like "hello", stays a string. Number spellings
  // change unless their source is kept.
  const Case cases[] = {
      {R"("{\"a\":1}")", "{\n  \"a\": 1\n}"},
      {R"("\"\\\"[1]\\\"\"")", "[\n  1\n]"},  // stringified three times
      {R"("42")", "42"},
      {R"("hello")", R"("hello")"},
      {R"({"x": 1.50, "y": 1e2})", "{\n  \"x\": 1.5,\n  \"y\": 100\n}"},
      {R"({"id":12345678901234567890,"big":1e400})", "{\n  \"id\": 12345678901234567890,\n  \"big\": 1e400\n}"},
  };
  for (const auto& c : cases) {
    TextActionResult r = beautify_text(c.input);
    ASSERT_TRUE(r.text.has_value()) << c.input;
    EXPECT_EQ(*r.text, c.output) << c.input;
    EXPECT_EQ(r.notice, NoticeKind::Success);
    EXPECT_EQ(r.message, "JSON formatted successfully!");
    EXPECT_EQ(r.code, "formatted");
  }
}

TEST(TextActions, InvalidJsonOffersFix) {
  // Minify is left out because it does not refuse invalid text.
  for (auto action : {beautify_text, stringify_text, unstringify_text}) {
    TextActionResult r = action("{\"a\":}");
    EXPECT_FALSE(r.text.has_value());
    EXPECT_EQ(r.notice, NoticeKind::Error);
    EXPECT_TRUE(r.offer_fix);
    // The message is "Invalid JSON: " followed by the parser's message, which detail also carries
    // alone.
    EXPECT_EQ(r.message, "Invalid JSON: Expected a value but found '}' at line 1, column 6");
    EXPECT_EQ(r.code, "invalidJson");
    EXPECT_EQ(r.detail, "Expected a value but found '}' at line 1, column 6");
  }
}

// Valid JSON, including a string holding JSON, is written compactly with kept number sources.
// Invalid text has each run of white space outside strings collapsed to one space and the ends
// trimmed, even when an unterminated string runs to the end.
TEST(TextActions, MinifyCompactsOrCollapsesOutsideStrings) {
  struct Case {
    const char* input;
    const char* output;
  };
  const Case cases[] = {
      {"{\n  \"a\": [1, 2],\n  \"b\": \"x  y\"\n}", R"({"a":[1,2],"b":"x  y"})"},
      {R"("\"[1, 2]\"")", "[1,2]"},
      {R"({"id": 12345678901234567890, "n": -1e400})", R"({"id":12345678901234567890,"n":-1e400})"},
      // Invalid: white space collapses outside strings only; escapes do not end a string.
      {"  {\n\t\"a  b\":   1,,\n \"c\\\"  d\"  }  ", "{ \"a  b\": 1,, \"c\\\"  d\" }"},
      {"[1,\n \"unterminated   ", "[1, \"unterminated"},
  };
  for (const auto& c : cases) {
    TextActionResult r = minify_text(c.input);
    ASSERT_TRUE(r.text.has_value()) << c.input;
    EXPECT_EQ(*r.text, c.output) << c.input;
    // Minify reports no notice on either path.
    EXPECT_EQ(r.notice, NoticeKind::None);
  }
}

// Stringify compacts before quoting, so "[1, 2]" becomes the string "[1,2]", and unstringify gives
// back the compact text.
TEST(TextActions, StringifyAndParseRoundTrip) {
  TextActionResult s = stringify_text("[1, 2]");
  ASSERT_TRUE(s.text.has_value());
  EXPECT_EQ(*s.text, R"("[1,2]")");
  EXPECT_EQ(s.message, "JSON stringified successfully!");
  EXPECT_EQ(s.code, "stringified");
  TextActionResult p = unstringify_text(*s.text);
  ASSERT_TRUE(p.text.has_value());
  EXPECT_EQ(*p.text, "[1,2]");
  EXPECT_EQ(p.message, "JSON string parsed successfully!");
  EXPECT_EQ(p.code, "stringParsed");

  // The 20-digit id is beyond what a double holds exactly, so it survives both directions only
  // through its kept source text.
  TextActionResult big = stringify_text(R"({"id": 12345678901234567890})");
  EXPECT_EQ(*big.text, R"("{\"id\":12345678901234567890}")");
  EXPECT_EQ(*unstringify_text(*big.text).text, R"({"id":12345678901234567890})");
}

TEST(TextActions, ParseLeavesNonStringsAndTakesContentExactly) {
  // Valid JSON that is not a string is left alone with an info notice and no text.
  TextActionResult r = unstringify_text(R"({"a":1})");
  EXPECT_FALSE(r.text.has_value());
  EXPECT_EQ(r.notice, NoticeKind::Info);
  EXPECT_EQ(r.message, kAlreadyParsed);
  EXPECT_EQ(r.code, "notAString");
  // Content that is not JSON becomes the text as it is; only one layer comes off.
  EXPECT_EQ(*unstringify_text(R"("not json {")").text, "not json {");
  EXPECT_EQ(*unstringify_text(R"("\"[1]\"")").text, "\"[1]\"");
}

}  // namespace
}  // namespace quillon
