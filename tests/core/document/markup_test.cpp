/*
 * Checks contains_markup against single texts, including a very long run of near-misses. Also
 * checks scan_for_markup against parsed documents, where string values are scanned only down to a
 * nesting depth of 64 and member names are never scanned.
 */
#include "core/document/markup.h"

#include <gtest/gtest.h>

#include <string>

#include "core/document/parse.h"

namespace quillon {
namespace {

// Each case pairs a text with whether it must be flagged. Most sit just either side of a match: a
// tag name run on into a letter, a word character before "on", or "on" followed by no letter.
TEST(ContainsMarkup, Patterns) {
  struct Case {
    std::string text;
    bool markup;
  };
  const Case cases[] = {
      {"plain text", false},
      {std::string("a\0b", 3), true},
      {"<SCRIPT>", true},
      {"<script src=x>", true},
      {"<script/>", true},
      {"<script\n", true},
      {"<script\xC2\xA0", true},  // \s includes no-break space
      {"<scripts>", false},
      {"<script", false},
      {"JavaScript:alert(1)", true},
      {"javascript \t :", true},
      {"javascript", false},
      {"javascript-:", false},
      {"onClick = x", true},
      {"one=1", true},
      {"button=1", false},
      {"x onload=y", true},
      {"\xC3\xA9onload=y", true},  // a non-ASCII letter is no word character
      {"_onload=y", false},
      {"on=1", false},
      {"on1=2", false},
      {"onerror \n=", true},
      {"onjavascript:x", true},  // javascript\s*: matches anywhere
  };
  // Streaming c.text after the check names the failing case in the test output.
  for (const auto& c : cases) EXPECT_EQ(contains_markup(c.text), c.markup) << c.text;
}

TEST(ContainsMarkup, LongInputsStayLinear) {
  // Patterns that make a backtracking engine crawl: many near-misses in a row.
  std::string text;
  // 200000 repetitions of a 22-byte piece make about 4.4 million bytes of text, none of which
  // completes a pattern.
  for (int i = 0; i < 200000; ++i) text += " onx javascript <scrip";
  EXPECT_FALSE(contains_markup(text));
  // A single real match appended after all the near-misses must still be found.
  text += " onx=1";
  EXPECT_TRUE(contains_markup(text));
}

TEST(ScanForMarkup, StringValuesWithinDepth64) {
  auto scan = [](const std::string& text) {
    auto doc = parse_json(text);
    EXPECT_TRUE(doc.ok()) << text;
    return scan_for_markup(doc.value());
  };
  EXPECT_TRUE(scan(R"({"a":[1,{"b":"<SCRIPT>"}]})"));
  EXPECT_FALSE(scan(R"({"<script>":"harmless"})"));  // names are not scanned
  EXPECT_FALSE(scan(R"([1,true,null,"x"])"));
  // 64 brackets put the string at depth 64, the deepest that is scanned; 65 and 70 put it one and
  // six levels past that, so it goes unseen.
  EXPECT_TRUE(scan(std::string(64, '[') + "\"<script>\"" + std::string(64, ']')));
  EXPECT_FALSE(scan(std::string(65, '[') + "\"<script>\"" + std::string(65, ']')));
  EXPECT_FALSE(scan(std::string(70, '[') + "\"<script>\"" + std::string(70, ']')));
  // A million nested empty arrays hold no string at all, so they must parse and scan to false.
  EXPECT_FALSE(scan(std::string(1'000'000, '[') + std::string(1'000'000, ']')));
}

}  // namespace
}  // namespace quillon
