/*
 * Tests the mock data generator through a helper that fixes the profile, row count, seed and
 * clock, then rewrites the output as compact JSON. Seeded cases pin exact rows, so any change to
 * the order or number of random draws changes the expected strings. Other tests cover how seeds
 * and counts are cleaned up, how array sizes are clamped and runs bounded, which schema texts are
 * refused, and how a profile name becomes the prefix of generated strings.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/document/parse.h"
#include "core/document/write.h"
#include "core/tools/schema/mock.h"

namespace quillon {
namespace {

// 2026-03-01T08:15:30.123Z
constexpr std::int64_t kNow = 1772352930123;

// Returns the compact text of the generated rows, or the error message prefixed with "error: ", so
// failures compare as plain strings. Passing the output through parse_json and write_json keeps
// the result independent of the generator's own layout.
std::string mock(std::string_view schema, double seed, double count, std::string_view profile = "users") {
  MockSettings settings;
  settings.profile = profile;
  settings.count = count;
  settings.seed = seed;
  // A fixed clock keeps date-time values reproducible.
  settings.now_ms = kNow;
  auto text = generate_mock_text(schema, settings);
  if (!text.ok()) return "error: " + text.error().message;
  auto parsed = parse_json(text.value());
  EXPECT_TRUE(parsed.ok());
  return write_json(parsed.value(), parsed.value().root(), Layout::Compact);
}

TEST(MockTest, SeededRowsAreReproducedExactly) {
  // Every rule of the generator in one schema, with the rows the generator's
  // definition gives for this seed and profile.
  const char* schema =
      R"({"type":"object","properties":{"id":{"type":"integer"},"userName":{"type":"string"},)"
      R"("email":{"type":"string","format":"email"},"role":{"type":"string"},"department":{"type":"string"},)"
      R"("jobTitle":{"type":"string"},"note":{"type":"string"},"score":{"type":"number"},"active":{"type":"boolean"},)"
      R"("tags":{"type":"array","items":{"type":"string"},"minItems":1,"maxItems":3},"kind":{"type":["string","null"]},)"
      R"("level":{"enum":["a","b","c"]},"extra":true,"nothing":{"type":"null"}},"required":["id","userName"]})";
  // The profile " Sales Team " is trimmed and lowercased into the prefix sales-team. Required id
  // and userName appear in every row, while optional members come and go. A property whose schema
  // is true gets a generic value_ string.
  EXPECT_EQ(mock(schema, 42, 3, " Sales Team "),
            R"([{"id":252,"userName":"sales-team_name_881","email":"sales-team2225@sales-team.example.com",)"
            R"("role":"admin","department":"engineering","jobTitle":"sales-team_title_994","note":"sales-team_499676",)"
            R"("score":861.46,"active":false,"kind":null,"level":"b","nothing":null},)"
            R"({"id":258,"userName":"sales-team_name_9431","email":"sales-team1552@sales-team.example.com",)"
            R"("role":"manager","note":"sales-team_829960","score":680.92,"active":true,)"
            R"("tags":["sales-team_718618","sales-team_990287","sales-team_449752"],"extra":"value_127001",)"
            R"("nothing":null},)"
            R"({"id":593,"userName":"sales-team_name_8046","email":"sales-team2157@sales-team.example.com",)"
            R"("role":"admin","department":"finance","jobTitle":"sales-team_title_955","score":582.32,"active":false,)"
            R"("kind":"sales-team_921513","level":"b","extra":"value_306664"}])");
  // Each row of an array schema is itself an array; here the two rows have two and five items.
  EXPECT_EQ(mock(R"({"type":"array","items":{"type":"integer"}})", 7, 2), "[[913,612],[49,855,360,53,68]]");
  EXPECT_EQ(mock(R"({"type":"object","properties":{"id":{"type":"integer"}}})", 42, 4),
            R"([{"id":88},{"id":222},{"id":25},{"id":118}])");
}

TEST(MockTest, EmptySchemaAndSeeds) {
  EXPECT_EQ(mock("{}", 42, 3), R"(["value_252345","value_88125","value_577281"])");
  // Blank text and an array schema both fall back to the empty schema.
  EXPECT_EQ(mock("", 42, 3), mock("{}", 42, 3));
  EXPECT_EQ(mock("[]", 42, 3), mock("{}", 42, 3));  // an array schema has no type
  // Seed 0 and negative seeds must behave like seed 1, a fractional seed like its whole part, and
  // a seed 2^32 above 42 like 42.
  EXPECT_EQ(mock("{}", 0, 3), R"(["value_236455","value_369270","value_504242"])");
  EXPECT_EQ(mock("{}", 0, 3), mock("{}", 1, 3));
  EXPECT_EQ(mock("{}", -5, 3), mock("{}", 1, 3));
  EXPECT_EQ(mock("{}", 42.9, 3), mock("{}", 42, 3));
  EXPECT_EQ(mock("{}", 4294967296.0 + 42, 3), mock("{}", 42, 3));
  EXPECT_EQ(mock("{}", 42, 3), mock("{}", 42, 3));
}

TEST(MockTest, RowCountIsLimited) {
  auto rows = [](double count) {
    auto parsed = parse_json(mock("{}", 42, count));
    return parsed.ok() ? parsed.value().size(parsed.value().root()) : 0;
  };
  // The count is truncated and kept between 1 and 5000: 0 and NaN give one row, 2.9 gives two and
  // 1e9 gives 5000.
  EXPECT_EQ(rows(0), 1u);
  EXPECT_EQ(rows(2.9), 2u);
  EXPECT_EQ(rows(1e9), 5000u);
  EXPECT_EQ(rows(std::numeric_limits<double>::quiet_NaN()), 1u);
}

TEST(MockTest, TypeListDrawsBeforeAnythingElse) {
  // With one draw for the type the enum pick sees the second draw of seed 42.
  EXPECT_EQ(mock(R"({"type":["string","null"],"enum":["a","b","c","d"]})", 42, 1), mock(R"({"type":["x"],"enum":["a","b","c","d"]})", 42, 1));
  EXPECT_NE(mock(R"({"enum":["a","b","c","d"]})", 42, 2), mock(R"({"type":["x"],"enum":["a","b","c","d"]})", 42, 2));
  // An empty type list still takes a draw, so the single row shows the second draw of seed 42
  // (88125) instead of the first (252345).
  EXPECT_EQ(mock(R"({"type":[]})", 42, 1), R"(["value_88125"])");
}

TEST(MockTest, EnumMembersAreCopiedWhole) {
  // The enum member comes out as written, including an integer too large for a double to hold
  // exactly.
  EXPECT_EQ(mock(R"({"enum":[{"a":[1,{"b":12345678901234567890}]}]})", 3, 1),
            R"([{"a":[1,{"b":12345678901234567890}]}])");
}

TEST(MockTest, DateTimesCountBackFromNow) {
  auto text = mock(R"({"type":"string","format":"date-time"})", 42, 1);
  // The first draw of seed 42 is 0.252345...: about 29.2 days back.
  EXPECT_EQ(text, R"(["2026-01-31T03:17:58.375Z"])");
}

TEST(MockTest, HugeArraysAreClampedAndRunsBounded) {
  // A minimum of a billion items is clamped to 100.
  auto parsed = parse_json(mock(R"({"type":"array","minItems":1000000000})", 42, 1));
  ASSERT_TRUE(parsed.ok());
  EXPECT_EQ(parsed.value().size(parsed.value().child(parsed.value().root(), 0)), 100u);
  std::string nested = "{}";
  // A thousand nested arrays of at least two items each would need over 2^1000 values, so the run
  // must end with the too-large error instead.
  for (int i = 0; i < 1000; ++i) nested = R"({"type":"array","minItems":2,"items":)" + nested + "}";
  EXPECT_EQ(mock(nested, 42, 1), "error: " + std::string(kMockTooLargeMessage));
  // Without maxItems the upper bound stays 5, below the lower bound: lengths
  // then fall between 100 - 94 and 100.
  auto short_rows = parse_json(mock(R"({"type":"array","minItems":100})", 42, 20));
  ASSERT_TRUE(short_rows.ok());
  for (std::uint32_t i = 0; i < 20; ++i) {
    auto length = short_rows.value().size(short_rows.value().child(short_rows.value().root(), i));
    EXPECT_GE(length, 6u);
    EXPECT_LE(length, 100u);
  }
}

TEST(MockTest, NeedsAnObjectOrArraySchema) {
  // Scalars and unparseable text all get the same refusal, whereas blank text and [] count as an
  // empty schema.
  for (const char* schema : {"5", "\"x\"", "true", "null", "{", "[1,"})
    EXPECT_EQ(mock(schema, 42, 1), "error: " + std::string(kMockNeedsSchemaMessage)) << schema;
}

TEST(MockTest, ProfilePrefix) {
  struct Case {
    const char* profile;
    const char* prefix;
  };
  // The rows check trimming of surrounding whitespace, lowercasing, collapsing of runs of other
  // characters into one hyphen, and the generic fallback when nothing is left.
  const Case cases[] = {
      {"users", "users"},         {"Sales Team", "sales-team"}, {"users!", "users-"},
      {"", "generic"},            {"   ", "generic"},           {"!!", "-"},
      {"\xC3\xA9t\xC3\xA9", "-t-"}, {"\xE2\x84\xAA" "B", "kb"},   {"a__--b", "a-b"},
      {" \xC2\xA0Ops 2\xE2\x80\x83", "ops-2"},
  };
  for (const auto& c : cases) EXPECT_EQ(mock_profile_prefix(c.profile), c.prefix) << c.profile;
}

}  // namespace
}  // namespace quillon
