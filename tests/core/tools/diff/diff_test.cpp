/*
 * Tests the structural JSON diff. Each side's text is parsed with parse_side_text, diff_values
 * returns entries that hold a path, a kind and node handles into each side, and diff_lines turns
 * each entry into one string so a whole diff compares as a vector. The cases fix the walk order,
 * null against absent or present values, exact decimal equality of numbers, mirroring when the
 * sides swap, key matching in large objects, and that diffing and values_equal finish on a million
 * levels of nesting. The summary helpers and the side formatter are checked directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document/parse.h"
#include "core/document/write.h"
#include "core/tools/diff/diff.h"
#include "core/tools/diff/side_text.h"

namespace quillon {
namespace {

// On a parse failure this records a non-fatal failure that names the text and returns an empty
// Document, so the remaining checks still run.
Document side(std::string_view text) {
  auto parsed = parse_side_text(text);
  EXPECT_TRUE(parsed.ok()) << text;
  return parsed.ok() ? std::move(parsed.value()) : Document{};
}

// One line per entry, as the screen shows it: path, kind and values.
std::vector<std::string> diff_lines(std::string_view left_text, std::string_view right_text) {
  Document left = side(left_text), right = side(right_text);
  std::vector<std::string> lines;
  for (const auto& e : diff_values(left, right)) {
    // An empty path marks the root, which is why two scalar sides give lines such as "(root)
    // modified 0 -> 1".
    std::string line = (e.path.empty() ? "(root)" : e.path) + " " + std::string(diff_type_name(e.type)) + " ";
    // Node handles belong to their own document, so each value is written with the side it came
    // from: right for Added, left for Removed, and both for Modified.
    if (e.type == DiffType::Added) line += write_json(right, e.right, Layout::Compact);
    if (e.type == DiffType::Removed) line += write_json(left, e.left, Layout::Compact);
    if (e.type == DiffType::Modified)
      line += write_json(left, e.left, Layout::Compact) + " -> " + write_json(right, e.right, Layout::Compact);
    lines.push_back(line);
  }
  return lines;
}

using Lines = std::vector<std::string>;

// Entries follow the left object's members in order (a, then b's elements by index, then c), and
// members found only on the right (e) come last.
TEST(DiffTest, EntriesComeInWalkOrder) {
  EXPECT_EQ(diff_lines(R"({"a":1,"b":[1,2],"c":{"d":true}})", R"({"a":2,"b":[1],"e":null})"),
            (Lines{"a modified 1 -> 2", "b[1] removed 2", R"(c removed {"d":true})", "e added null"}));
}

TEST(DiffTest, EdgeCases) {
  struct Case {
    const char* left;
    const char* right;
    Lines expected;
  };
  // A null member against a value counts as added or removed rather than modified. Arrays are
  // compared index by index with no alignment, so prepending 0 changes every position. A container
  // changing kind is one entry at its path. Key order is ignored. Keys holding dots or brackets
  // print as they are. Numbers match across spellings.
  const Case cases[] = {
      {"", "", {}},
      {"  \xEF\xBB\xBF ", "{}", {}},  // trimmed with the byte-order mark, blank is {}
      {"0", "1", {"(root) modified 0 -> 1"}},
      {"false", "true", {"(root) modified false -> true"}},
      {"null", "{}", {"(root) added {}"}},
      {"{}", "null", {"(root) removed {}"}},
      {R"({"a":null})", R"({"a":5})", {"a added 5"}},
      {R"({"a":5})", R"({"a":null})", {"a removed 5"}},
      {R"({"a":null})", "{}", {"a removed null"}},
      {"[1,2,3]", "[0,1,2,3]", {"[0] modified 1 -> 0", "[1] modified 2 -> 1", "[2] modified 3 -> 2", "[3] added 3"}},
      {R"({"x":{"y":1}})", R"({"x":[1]})", {R"(x modified {"y":1} -> [1])"}},
      {R"({"b":1,"a":2})", R"({"a":2,"b":1})", {}},
      {R"({"a.b":1,"x[0]":2})", R"({"a.b":3,"x[0]":4})", {"a.b modified 1 -> 3", "x[0] modified 2 -> 4"}},
      {"1", "1.0", {}},
      {"[1e0, 100]", "[1, 1E2]", {}},
      {R"([[1,[2]]])", R"([[1,[3]]])", {"[0][1][0] modified 2 -> 3"}},
      {R"({"users":[{"name":"a"}]})", R"({"users":[{"name":"b"}]})", {R"(users[0].name modified "a" -> "b")"}},
      {R"(["x"])", R"("x")", {R"((root) modified ["x"] -> "x")"}},
      {R"({"a":[]})", R"({"a":{}})", {"a modified [] -> {}"}},
      {"\"\"", "false", {"(root) modified \"\" -> false"}},
  };
  for (const auto& c : cases) EXPECT_EQ(diff_lines(c.left, c.right), c.expected) << c.left << " vs " << c.right;
}

// Numbers are compared by their written decimal value, not as doubles: 9007199254740993 rounds to
// 9007199254740992 as a double, yet the two still differ, while 1234567890123456789e1 is another
// spelling of 12345678901234567890.
TEST(DiffTest, NumbersCompareByExactDecimalValue) {
  // Ids beyond 2^53 that share a double are still different values.
  EXPECT_EQ(diff_lines(R"({"id":12345678901234567890})", R"({"id":12345678901234567891})"),
            (Lines{"id modified 12345678901234567890 -> 12345678901234567891"}));
  EXPECT_EQ(diff_lines("9007199254740993", "9007199254740992"),
            (Lines{"(root) modified 9007199254740993 -> 9007199254740992"}));
  EXPECT_TRUE(diff_lines("12345678901234567890", "1234567890123456789e1").empty());
  // 1e400 is beyond the double range, but 10e399 is the same decimal and matches, while 1e401
  // gives exactly one entry. -0 equals 0.
  EXPECT_TRUE(diff_lines("1e400", "10e399").empty());
  EXPECT_TRUE(diff_lines("-0", "0").empty());
  EXPECT_EQ(diff_lines("1e400", "1e401").size(), 1u);
}

// Swapping the sides turns added into removed and reverses each modification. The order follows
// the new left (a, b, e), and c, which is now only on the right, comes last.
TEST(DiffTest, SwappingSidesMirrorsEntries) {
  const char* left = R"({"a":1,"b":[1,2],"c":{"d":true}})";
  const char* right = R"({"a":2,"b":[1],"e":null})";
  EXPECT_EQ(diff_lines(right, left),
            (Lines{"a modified 2 -> 1", "b[1] added 2", "e removed null", R"(c added {"d":true})"}));
}

// Both objects have 200 keys in opposite orders, with only k7 changed and one extra key on each
// side. The expected list shows that keys match regardless of position and that the right-only key
// is reported last.
TEST(DiffTest, LargeObjectsMatchKeysInAnyOrder) {
  std::string left = "{", right = "{";
  for (int i = 0; i < 200; ++i) {
    if (i) left += ',', right += ',';
    left += "\"k" + std::to_string(i) + "\":" + std::to_string(i);
    // Key k(199-i) keeps its own number as its value, except k7, which gets 8.
    right += "\"k" + std::to_string(199 - i) + "\":" + std::to_string(199 - i == 7 ? 8 : 199 - i);
  }
  left += ",\"only_left\":1}";
  right += ",\"only_right\":2}";
  EXPECT_EQ(diff_lines(left, right), (Lines{"k7 modified 7 -> 8", "only_left removed 1", "only_right added 2"}));
}

TEST(DiffTest, ValuesEqualIgnoresMemberOrderButNotArrayOrder) {
  Document a = side(R"({"x":[1,2],"y":{"p":1,"q":2}})");
  // b reorders members and writes 1.0 for 1 yet equals a, while c only swaps the array elements
  // and differs.
  Document b = side(R"({"y":{"q":2,"p":1.0},"x":[1,2]})");
  Document c = side(R"({"y":{"q":2,"p":1},"x":[2,1]})");
  EXPECT_TRUE(values_equal(a, a.root(), b, b.root()));
  EXPECT_FALSE(values_equal(a, a.root(), c, c.root()));
}

TEST(DiffTest, DeepNestingDoesNotExhaustTheStack) {
  const std::size_t depth = 1'000'000;
  std::string left(depth, '['), right(depth, '[');
  left += "1";
  right += "2";
  left.append(depth, ']');
  right.append(depth, ']');
  Document l = side(left), r = side(right);
  auto entries = diff_values(l, r);
  ASSERT_EQ(entries.size(), 1u);
  // The single entry's path is "[0]" once per level, three characters each.
  EXPECT_EQ(entries[0].path.size(), 3 * depth);
  // Comparing a document with itself still walks all million levels.
  EXPECT_TRUE(values_equal(l, l.root(), l, l.root()));
}

TEST(DiffTest, SummaryText) {
  EXPECT_EQ(diff_summary_text(0), "No differences");
  EXPECT_EQ(diff_summary_text(1), "1 difference found");
  EXPECT_EQ(diff_summary_text(12), "12 differences found");
  Document l = side(R"({"a":1,"b":2,"c":3})"), r = side(R"({"a":2,"d":4})");
  // count_diff_types tallies the kinds: a is modified, b and c are removed, and d is added.
  DiffCounts counts = count_diff_types(diff_values(l, r));
  EXPECT_EQ(counts.modified, 1u);
  EXPECT_EQ(counts.removed, 2u);
  EXPECT_EQ(counts.added, 1u);
}

TEST(DiffTest, SidesParseAndFormat) {
  // A side must be strict JSON, so a missing value and a single-quoted key both fail.
  EXPECT_FALSE(parse_side_text("{\"a\":}").ok());
  EXPECT_FALSE(parse_side_text("{'a':1}").ok());
  // Blank text formats as {}, and the output uses two-space indentation with one value per line.
  EXPECT_EQ(format_side_text("   ").value(), "{}");
  EXPECT_EQ(format_side_text(" {\"a\":[1,{\"b\":null}]} ").value(), "{\n  \"a\": [\n    1,\n    {\n      \"b\": null\n    }\n  ]\n}");
  EXPECT_FALSE(format_side_text("[1,").ok());
}

}  // namespace
}  // namespace quillon
