/*
 * Tests held output. HeldOutput serves a text by line through a block index, and shown_line cuts
 * an over-long line for drawing. add_output_members puts a small output into a JSON object whole;
 * a big one goes into the shared held_outputs() store and only a summary is sent. HeldOutputs is
 * that store, keeping just the newest outputs by id.
 */
#include "core/query/held_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document/json_builder.h"
#include "core/document/parse.h"

namespace quillon {
namespace {

// Copies up to count lines starting at line from into strings, so whole windows can be compared.
std::vector<std::string> window(const HeldOutput& output, std::uint64_t from, std::uint64_t count) {
  std::vector<std::string> out;
  for (auto line : output.lines(from, count)) out.emplace_back(line);
  return out;
}

// Lines are numbered as the panel splits its text: at every line break.
TEST(HeldOutput, CountsAndWindowsLinesAsThePanelSplitsThem) {
  // An empty text has no lines, while a trailing line break adds an empty last line, so "a\n" has
  // two.
  EXPECT_EQ(HeldOutput("").line_count(), 0u);
  EXPECT_EQ(HeldOutput("a").line_count(), 1u);
  EXPECT_EQ(HeldOutput("a\n").line_count(), 2u);
  EXPECT_EQ(window(HeldOutput("a\n\nb"), 0, 10), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(window(HeldOutput("a\n"), 1, 10), (std::vector<std::string>{""}));

  // Across the blocks of the line index, and past the end.
  std::string text;
  // Three whole index blocks plus seven lines, so the last block is partial.
  const int total = 3 * static_cast<int>(HeldOutput::kBlockLines) + 7;
  for (int i = 0; i < total; ++i) text += (i ? "\n" : "") + std::to_string(i);
  HeldOutput output(text);
  EXPECT_EQ(output.line_count(), static_cast<std::uint64_t>(total));
  for (std::uint64_t from : {0ul, 1ul, 255ul, 256ul, 257ul, 511ul, 700ul}) {
    auto lines = window(output, from, 3);
    ASSERT_EQ(lines.size(), 3u) << from;
    for (std::uint64_t i = 0; i < 3; ++i) EXPECT_EQ(lines[i], std::to_string(from + i));
  }
  // A window running past the end gives only the lines that exist.
  EXPECT_EQ(window(output, total - 2, 100), (std::vector<std::string>{std::to_string(total - 2), std::to_string(total - 1)}));
  EXPECT_TRUE(window(output, total, 5).empty());
  // A start of ~0 gives nothing and must not wrap around when count is added.
  EXPECT_TRUE(window(output, ~0ull, 5).empty());
}

TEST(HeldOutput, ALongLineIsCutAtACharacterForDrawing) {
  EXPECT_EQ(shown_line("short"), "short");
  // With one byte left before the limit, the two-byte character would straddle the cut. It is
  // dropped whole, and a three-byte marker takes its place.
  std::string line = std::string(kMaxShownLineBytes - 1, 'x') + "\xC3\xA9" + "tail";  // é across the cut
  std::string shown = shown_line(line);
  EXPECT_EQ(shown, std::string(kMaxShownLineBytes - 1, 'x') + "\xE2\x80\xA6");
}

TEST(HeldOutput, SmallOutputsGoWholeAndBigOnesAreHeld) {
  auto members = [](std::string text) {
    JsonBuilder b;
    b.begin_object();
    add_output_members(b, std::move(text));
    // end().take() yields the built JSON text, parsed back so the members can be read.
    return parse_json(b.end().take()).value();
  };
  Document small = members("[\n  1\n]");
  // Below kShownWholeBytes the text goes into "result" as it is, and there is no "output" member.
  EXPECT_EQ(small.string(*small.find(small.root(), "result")), "[\n  1\n]");
  EXPECT_FALSE(small.find(small.root(), "output"));

  std::string big;
  while (big.size() <= kShownWholeBytes) big += "  \"a line of the output\",\n";
  const std::size_t bytes = big.size();
  Document held = members(big);
  // A held output sets "result" to null and describes itself under "output": its id, byte count,
  // first kFirstLines lines and line count.
  EXPECT_EQ(held.kind(*held.find(held.root(), "result")), Kind::Null);
  NodeId output = *held.find(held.root(), "output");
  auto id = static_cast<HeldOutputs::Id>(held.number(*held.find(output, "outputId")));
  EXPECT_EQ(held.number(*held.find(output, "bytes")), static_cast<double>(bytes));
  NodeId lines = *held.find(output, "lines");
  EXPECT_EQ(held.size(lines), kFirstLines);
  // Each listed line comes without its line break.
  EXPECT_EQ(held.string(held.child(lines, 0)), "  \"a line of the output\",");
  // The full text stays in the shared store until it is released by id.
  auto kept = held_outputs().get(id);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->text(), big);
  EXPECT_EQ(static_cast<double>(kept->line_count()), held.number(*held.find(output, "lineCount")));
  held_outputs().release(id);
  EXPECT_FALSE(held_outputs().get(id));
}

TEST(HeldOutput, OnlyTheNewestOutputsAreKept) {
  HeldOutputs outputs;
  std::vector<HeldOutputs::Id> ids;
  // Holding kKept + 2 outputs pushes the two oldest out.
  for (std::size_t i = 0; i < HeldOutputs::kKept + 2; ++i) ids.push_back(outputs.hold(std::to_string(i)).id);
  EXPECT_FALSE(outputs.get(ids[0]));
  EXPECT_FALSE(outputs.get(ids[1]));
  for (std::size_t i = 2; i < ids.size(); ++i) EXPECT_EQ(outputs.get(ids[i])->text(), std::to_string(i));
  // clear empties the store, so even the newest id no longer resolves.
  outputs.clear();
  EXPECT_FALSE(outputs.get(ids.back()));
}

}  // namespace
}  // namespace quillon
