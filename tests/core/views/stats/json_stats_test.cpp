// The stats figures: the worked example with every figure, the empty roots,
// UTF-16 lengths, the complexity steps, deep documents, and two corpus files
// counted again straight from their text by a scanner that shares nothing
// with the Document.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/document/parse.h"
#include "core/views/stats/json_stats.h"
#include "tests/core/document/corpus_file.h"

namespace quillon {
namespace {

// Records a failure if parsing or compute_stats fails, then returns a default JsonStats so the
// test goes on instead of crashing.
JsonStats stats_of(std::string_view json) {
  auto doc = parse_json(json);
  EXPECT_TRUE(doc.ok()) << json;
  auto stats = compute_stats(doc.value());
  EXPECT_TRUE(stats.has_value()) << json;
  return stats.value_or(JsonStats{});
}

std::vector<std::pair<std::string, std::uint64_t>> distribution(const JsonStats& s) {
  std::vector<std::pair<std::string, std::uint64_t>> out;
  // Only the first types_met entries of type_order are filled, one for each type, in the order
  // first met.
  for (std::size_t i = 0; i < s.types_met; ++i) out.emplace_back(stats_type_name(s.type_order[i]), s.count_of(s.type_order[i]));
  return out;
}

TEST(JsonStats, WorkedExampleGivesEveryFigure) {
  // Seven values: the root, the array and its four elements, and the empty object. Types appear in
  // the order the walk meets them. Only values add to string_length, so the keys add nothing and
  // xy gives 2, and 2 / 7 = 0.2857 gives 0.29.
  JsonStats s = stats_of(R"({"a":[1,"xy",null,true],"b":{}})");
  EXPECT_EQ(s.total_keys, 2u);
  EXPECT_EQ(s.total_values, 7u);
  EXPECT_EQ(s.max_depth, 2u);
  EXPECT_EQ(s.array_count, 1u);
  EXPECT_EQ(s.object_count, 2u);
  EXPECT_EQ(s.string_count, 1u);
  EXPECT_EQ(s.number_count, 1u);
  EXPECT_EQ(s.boolean_count, 1u);
  EXPECT_EQ(s.null_count, 1u);
  using D = std::vector<std::pair<std::string, std::uint64_t>>;
  EXPECT_EQ(distribution(s), (D{{"object", 2}, {"array", 1}, {"number", 1}, {"string", 1}, {"null", 1}, {"boolean", 1}}));
  EXPECT_EQ(s.string_length, 2u);
  EXPECT_EQ(average_depth_text(s), "0.29");
  EXPECT_EQ(structure_complexity(s), Complexity::Low);
}

TEST(JsonStats, EmptyRootsHaveNoFigures) {
  // Roots that read as zero, false, the empty string or null yield no figures, and so does a
  // default Document.
  for (const char* json : {"0", "-0", "0.0", "0e10", "false", "\"\"", "null"}) {
    auto doc = parse_json(json);
    ASSERT_TRUE(doc.ok()) << json;
    EXPECT_FALSE(compute_stats(doc.value()).has_value()) << json;
  }
  EXPECT_FALSE(compute_stats(Document{}).has_value());
  // Empty containers and other falsy-looking values are documents like any other.
  for (const char* json : {"{}", "[]", "true", "1", "\" \"", "\"0\"", "1e-400"}) {
    auto doc = parse_json(json);
    ASSERT_TRUE(doc.ok()) << json;
    EXPECT_TRUE(compute_stats(doc.value()).has_value()) << json;
  }
}

TEST(JsonStats, LoneStringRoot) {
  // A lone string is one value at depth 0, so the average is 0 / 1, shown as 0.00.
  JsonStats s = stats_of(R"("hello")");
  EXPECT_EQ(s.total_values, 1u);
  EXPECT_EQ(s.max_depth, 0u);
  EXPECT_EQ(s.string_count, 1u);
  EXPECT_EQ(s.string_length, 5u);
  EXPECT_EQ(average_depth_text(s), "0.00");
}

TEST(JsonStats, LengthsCountUtf16UnitsOfValuesOnly) {
  // U+1F600 adds 2 (written raw or as a surrogate pair); é adds 1; keys add nothing.
  EXPECT_EQ(stats_of("[\"\xF0\x9F\x98\x80\"]").string_length, 2u);
  EXPECT_EQ(stats_of(R"(["\ud83d\ude00"])").string_length, 2u);
  // a, é and the decoded newline are one unit each; the long key adds nothing.
  EXPECT_EQ(stats_of("{\"long key\":\"a\xC3\xA9\\n\"}").string_length, 3u);
  // A lone surrogate escape is one unit.
  EXPECT_EQ(stats_of(R"(["\ud800x"])").string_length, 2u);
}

TEST(JsonStats, ComplexityByDeepestLevel) {
  struct Case {
    const char* json;
    std::uint32_t depth;
    Complexity complexity;
  };
  // Depth 2 is Low, 3 to 5 Medium, and 6 and above High, as these cases show.
  for (const Case& c : {Case{"[[1]]", 2, Complexity::Low}, Case{"[[[1]]]", 3, Complexity::Medium},
                        Case{"[[[[[1]]]]]", 5, Complexity::Medium}, Case{"[[[[[[1]]]]]]", 6, Complexity::High},
                        // An empty container counts at its own level.
                        Case{"{\"a\":{\"b\":{\"c\":[]}}}", 3, Complexity::Medium}}) {
    JsonStats s = stats_of(c.json);
    EXPECT_EQ(s.max_depth, c.depth) << c.json;
    EXPECT_EQ(structure_complexity(s), c.complexity) << c.json;
  }
}

TEST(JsonStats, AverageDepthRoundsTheExactQuotient) {
  // average_depth_text reads only max_depth and total_values, so one hand-filled JsonStats serves
  // every case.
  JsonStats s;
  struct Case {
    std::uint32_t depth;
    std::uint64_t values;
    const char* text;
  };
  // The exact quotient is rounded half up: 3 / 40 = 0.075 gives 0.08, 1 / 8 = 0.125 gives 0.13,
  // and 1000000 / 1000001 rounds to 1.00. With no values the text is 0, not 0.00.
  for (const Case& c : {Case{2, 7, "0.29"}, Case{1, 8, "0.13"}, Case{3, 40, "0.08"}, Case{1, 3, "0.33"},
                        Case{2, 3, "0.67"}, Case{5, 1, "5.00"}, Case{1000000, 1000001, "1.00"},
                        Case{0, 0, "0"}}) {
    s.max_depth = c.depth;
    s.total_values = c.values;
    EXPECT_EQ(average_depth_text(s), c.text) << c.depth << "/" << c.values;
  }
}

TEST(JsonStats, MillionDeepArraysWalkWithoutRecursion) {
  constexpr int kDepth = 1'000'000;
  std::string json(kDepth, '[');
  json.append(kDepth, ']');
  JsonStats s = stats_of(json);
  // The root sits at depth 0, so a million levels reach depth 999,999.
  EXPECT_EQ(s.max_depth, static_cast<std::uint32_t>(kDepth - 1));
  EXPECT_EQ(s.array_count, static_cast<std::uint64_t>(kDepth));
  EXPECT_EQ(s.total_values, static_cast<std::uint64_t>(kDepth));
  EXPECT_EQ(structure_complexity(s), Complexity::High);
}

// Counts the figures straight from a JSON text (no duplicate names), by a
// scanner of its own.
struct TextCounter {
  // The cursor i walks t, s gathers the figures, and order keeps the types in the order first met.
  std::string_view t;
  std::size_t i = 0;
  JsonStats s;
  std::vector<StatsType> order;

  void space() {
    while (i < t.size() && (t[i] == ' ' || t[i] == '\n' || t[i] == '\r' || t[i] == '\t')) ++i;
  }
  // Records a type only the first time it appears, matching how type_order is built.
  void met(StatsType type) {
    for (StatsType seen : order)
      if (seen == type) return;
    order.push_back(type);
  }
  // Skips a string; answers its length in UTF-16 units.
  std::uint64_t string() {
    ++i;  // opening quote
    std::uint64_t units = 0;
    // There is no bounds check: the text must close every string.
    while (t[i] != '"') {
      const auto c = static_cast<unsigned char>(t[i]);
      if (c == '\\') {
        // A backslash-u escape is six characters and one unit, so an escaped surrogate pair counts
        // two; every other escape is two characters.
        i += t[i + 1] == 'u' ? 6 : 2;
        ++units;
      } else if (c < 0x80) {
        ++i;
        ++units;
      } else {
        // The lead byte gives the UTF-8 width; only four-byte characters lie beyond the first
        // plane and take two UTF-16 units.
        const int width = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        i += width;
        units += width == 4 ? 2 : 1;
      }
    }
    ++i;
    return units;
  }
  // Counts this value at level, then descends with level + 1; keys are skipped as strings without
  // adding to string_length.
  void value(std::uint32_t level) {
    space();
    ++s.total_values;
    s.max_depth = std::max(s.max_depth, level);
    const char c = t[i];
    if (c == '{') {
      ++s.object_count;
      met(StatsType::Object);
      ++i;
      space();
      while (t[i] != '}') {
        string();
        ++s.total_keys;
        space();
        ++i;  // colon
        value(level + 1);
        space();
        if (t[i] == ',') ++i;
        space();
      }
      ++i;
    } else if (c == '[') {
      ++s.array_count;
      met(StatsType::Array);
      ++i;
      space();
      while (t[i] != ']') {
        value(level + 1);
        space();
        if (t[i] == ',') ++i;
        space();
      }
      ++i;
    } else if (c == '"') {
      ++s.string_count;
      met(StatsType::String);
      s.string_length += string();
    } else if (c == 't' || c == 'f') {
      ++s.boolean_count;
      met(StatsType::Boolean);
      // true is four letters and false is five.
      i += c == 't' ? 4 : 5;
    } else if (c == 'n') {
      ++s.null_count;
      met(StatsType::Null);
      i += 4;
    } else {
      // Anything else is a number: the loop consumes every sign, digit, point and exponent
      // character.
      ++s.number_count;
      met(StatsType::Number);
      while (i < t.size() && std::string_view("+-.0123456789eE").find(t[i]) != std::string_view::npos) ++i;
    }
  }
};

class JsonStatsCorpus : public ::testing::TestWithParam<const char*> {};

TEST_P(JsonStatsCorpus, WalkAgreesWithAnIndependentCount) {
  // Files come from the bench folder of the corpus; an empty text stops the case.
  const std::string text = read_file(std::string(QUILLON_CORPUS_DIR) + "/bench/" + GetParam());
  ASSERT_FALSE(text.empty()) << GetParam();
  TextCounter expected{text};
  // The root is level 0, matching the Document's depth numbering.
  expected.value(0);
  JsonStats s = stats_of(text);
  const JsonStats& e = expected.s;
  EXPECT_EQ(s.total_keys, e.total_keys);
  EXPECT_EQ(s.total_values, e.total_values);
  EXPECT_EQ(s.max_depth, e.max_depth);
  EXPECT_EQ(s.array_count, e.array_count);
  EXPECT_EQ(s.object_count, e.object_count);
  EXPECT_EQ(s.string_count, e.string_count);
  EXPECT_EQ(s.number_count, e.number_count);
  EXPECT_EQ(s.boolean_count, e.boolean_count);
  EXPECT_EQ(s.null_count, e.null_count);
  EXPECT_EQ(s.string_length, e.string_length);
  // Asserted first so the loop below never reads past either order.
  ASSERT_EQ(s.types_met, expected.order.size());
  for (std::size_t k = 0; k < s.types_met; ++k) EXPECT_EQ(s.type_order[k], expected.order[k]) << k;
  if (std::string_view(GetParam()) == "twitter.json") {
    // As Python's json module and UTF-16 encoder count them.
    EXPECT_EQ(s.total_keys, 13'345u);
    EXPECT_EQ(s.total_values, 13'914u);
    EXPECT_EQ(s.string_length, 137'128u);
    EXPECT_EQ(s.max_depth, 10u);
  }
}

// Test names cannot hold a dot, so each case is named by the file name up to its first dot.
INSTANTIATE_TEST_SUITE_P(Files, JsonStatsCorpus, ::testing::Values("twitter.json", "citm_catalog.json"),
                         [](const auto& info) { return std::string(info.param).substr(0, std::string(info.param).find('.')); });

}  // namespace
}  // namespace quillon
