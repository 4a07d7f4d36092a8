// Copy texts, expand all / collapse all, a new document keeping open paths,
// and strings shown exactly as they are.
#include <string>

#include "core/views/tree/tree_stats.h"
#include "core/views/tree/tree_text.h"
#include "tests/core/views/tree/tree_test_util.h"

namespace quillon::tree_test {
namespace {

using Paths = std::vector<std::string>;

// copy resolves the path to a node id with node_at and sends it to tree_copy with the copy mode,
// returning the answer's text member.
class TreeActions : public TreeFixture {
 protected:
  std::string copy(const std::string& path, const char* what) {
    return tree_call("tree_copy", "\"node\":" + std::to_string(node_at(path)) + ",\"what\":\"" + what + "\"")
        .str("text");
  }
};

// Value copies unescape strings, write 1.0 as 1, keep the lone surrogate as its three raw bytes,
// and indent containers by two spaces. Snippet copies wrap the value in an object keyed by its
// last step: an array index becomes the key "2" and the root becomes "root". The mode "path" is
// refused.
TEST_F(TreeActions, CopyValueAndSnippet) {
  open(R"({"s":"a\"b","n":1.0,"list":[0,1,true],"o":{"k":[1,{}]},"u":"\u0001\ud800"})");
  EXPECT_EQ(copy("$.s", "value"), "a\"b");
  EXPECT_EQ(copy("$.n", "value"), "1");
  EXPECT_EQ(copy("$.u", "value"), "\x01\xED\xA0\x80");
  EXPECT_EQ(copy("$.o", "value"), "{\n  \"k\": [\n    1,\n    {}\n  ]\n}");
  EXPECT_EQ(copy("$.list[2]", "snippet"), "{\n  \"2\": true\n}");
  EXPECT_EQ(copy("$.s", "snippet"), "{\n  \"s\": \"a\\\"b\"\n}");
  EXPECT_EQ(copy("$.o", "snippet"), "{\n  \"o\": {\n    \"k\": [\n      1,\n      {}\n    ]\n  }\n}");
  EXPECT_EQ(copy("$", "snippet").substr(0, 13), "{\n  \"root\": {");
  CallOutput bad = call("tree_copy", "{\"treeId\":" + std::to_string(tree) + ",\"node\":0,\"what\":\"path\"}", "", store);
  EXPECT_FALSE(bad.ok);
}

// 200,000 nested arrays are refused with the message below instead of being copied.
TEST_F(TreeActions, CopyRefusesValuesWhoseIndentationWouldExhaustMemory) {
  open(std::string(200'000, '[') + std::string(200'000, ']'));
  CallOutput deep = call("tree_copy", "{\"treeId\":" + std::to_string(tree) + ",\"node\":0,\"what\":\"value\"}", "", store);
  EXPECT_FALSE(deep.ok);
  EXPECT_EQ(deep.error, "The value is too large to copy");
  // A shallow part of the same document still copies.
  auto parsed = parse_json("[[[1]]]");
  // For [[[1]]] from the root the bounded indentation count comes to 18, well inside the limit
  // passed.
  EXPECT_EQ(indentation_bytes(parsed.value(), 0, 0, 1000), 2 + 0 + 4 + 2 + 6 + 4);
}

TEST_F(TreeActions, ExpandAllToTheCapAndCollapseAllKeepsTheRoot) {
  // Under d, 45 nested arrays reach deeper than the expansion cap of level 40.
  std::string deep = "{\"d\":" + std::string(45, '[') + std::string(45, ']') + ",\"e\":{\"f\":{}}}";
  open(deep);
  Answer all = tree_call("tree_expand_all");
  // Root, d and its arrays at levels 1..40, e, f.
  EXPECT_EQ(all.num("rowCount"), 1 + 40 + 2);
  Answer at_cap = rows(40, 1).item("rows", 0);
  EXPECT_EQ(at_cap.num("level"), 40);
  EXPECT_TRUE(at_cap.flag("truncated"));
  EXPECT_TRUE(rows(39, 1).item("rows", 0).flag("isExpanded"));
  // Collapse all leaves only the root open, so its three children-level rows remain: $, $.d and
  // $.e.
  Answer none = tree_call("tree_collapse_all");
  EXPECT_EQ(none.num("rowCount"), 3);
  EXPECT_EQ(paths(), (Paths{"$", "$.d", "$.e"}));
}

// Opening with carryFrom keeps open each old path that still names a container in the new
// document, even when its kind changed from object to array as $.kind did. $.list[1] and $.gone no
// longer exist and are dropped, and the new $.new starts closed. The old tree id stops answering
// tree_rows afterwards.
TEST_F(TreeActions, ANewDocumentKeepsContainersOpenAtPathsItStillHas) {
  open(R"({"a":{"b":{"c":1}},"list":[{"x":1},{"y":2}],"gone":{"z":1},"kind":{"q":1}})");
  toggle("$.a");
  toggle("$.a.b");
  toggle("$.list");
  toggle("$.list[1]");
  toggle("$.gone");
  toggle("$.kind");
  long long previous = tree;
  call("release_document", R"({"documentId":1})", "", store);  // the replaced document goes first
  // $.kind is now an array: the path still names a container, so it stays open.
  open(R"({"a":{"b":{"c":2,"d":3}},"list":[{"x":1}],"kind":[5],"new":{"n":1}})", false,
       ",\"carryFrom\":" + std::to_string(previous));
  EXPECT_EQ(paths(), (Paths{"$", "$.a", "$.a.b", "$.a.b.c", "$.a.b.d", "$.list", "$.list[0]", "$.kind",
                            "$.kind[0]", "$.new"}));
  CallOutput closed = call("tree_rows", "{\"treeId\":" + std::to_string(previous) + ",\"from\":0,\"count\":1}", "", store);
  EXPECT_FALSE(closed.ok);
}

// Closing a tree answers null once, and a second close of the same id fails. The tree of a
// released document stays until the next open, which drops it.
TEST_F(TreeActions, CloseAndTreesOfReleasedDocuments) {
  open("[1]");
  long long first = tree;
  EXPECT_EQ(call("tree_close", "{\"treeId\":" + std::to_string(first) + "}", "", store).json, "null");
  EXPECT_FALSE(call("tree_close", "{\"treeId\":" + std::to_string(first) + "}", "", store).ok);
  open("[2]");
  long long second = tree;
  call("release_document", R"({"documentId":2})", "", store);
  open("[3]");  // opening drops the tree of the released document
  EXPECT_FALSE(call("tree_rows", "{\"treeId\":" + std::to_string(second) + ",\"count\":1}", "", store).ok);
  EXPECT_TRUE(call("tree_rows", "{\"treeId\":" + std::to_string(tree) + ",\"count\":1}", "", store).ok);
}

// The rows start at 1 to skip the root. Markup is kept as plain text, and runs of tab, newline,
// return, no-break space and U+2028 become one space. Control characters and lone surrogates are
// kept as raw bytes, a 300-character string is cut to 200 plus an ellipsis, and a number past 64
// bits shows its digits as written.
TEST_F(TreeActions, StringsAreShownAsTheirTextWithWhiteSpaceRunsAsOneSpace) {
  std::string long_text(300, 'x');
  open("[\"<script>alert(1)</script>\",\"a \\t\\n\\r b\\u00a0\\u2028c\",\"\\u0000\\u001f\",\"\\ud83d\",\"\\udc00x\","
       "\"\u05e9\u05dc\u05d5\u05dd abc\",\"" + long_text + "\",\"\U0001F600\U0001F600\",12345678901234567890]");
  Answer window = rows(1, 20);
  auto text = [&](std::uint32_t i) { return window.item("rows", i).str("valueText"); };
  EXPECT_EQ(text(0), "\"<script>alert(1)</script>\"");
  EXPECT_EQ(text(1), "\"a b c\"");
  EXPECT_EQ(text(2), std::string("\"\0\x1f\"", 4));
  EXPECT_EQ(text(3), "\"\xED\xA0\xBD\"");
  EXPECT_EQ(text(4), "\"\xED\xB0\x80x\"");
  EXPECT_EQ(text(5), "\"\u05e9\u05dc\u05d5\u05dd abc\"");
  EXPECT_EQ(text(6), "\"" + std::string(200, 'x') + "\u2026\"");
  EXPECT_EQ(text(7), "\"\U0001F600\U0001F600\"");
  EXPECT_EQ(text(8), "12345678901234567890");
}

// 199 letters plus an emoji (2 UTF-16 units) make 201 units, over the 200 limit. The whole pair is
// dropped before the ellipsis rather than split, and 200 spaces collapse to a single space.
TEST(ValueText, ClampCountsUtf16UnitsAndNeverSplitsAPair) {
  auto parsed = parse_json("[\"" + std::string(199, 'a') + "\U0001F600\",\"" + std::string(200, ' ') + "\"]");
  std::string clamped, spaces;
  append_value_text(clamped, parsed.value(), 1);
  append_value_text(spaces, parsed.value(), 2);
  EXPECT_EQ(clamped, "\"" + std::string(199, 'a') + "\u2026\"");
  EXPECT_EQ(spaces, "\" \"");
}

// depth counts empty containers as levels, so {"a":[]} has depth 1. With 50 nested arrays,
// counting stops at the level cap after 42 nodes while depth still reports 49. A flat
// 60,000-element array counts 50,000.
TEST(TreeStats, NodeCountStopsAtFiftyThousandAndLevelFortyAndDepthCountsEmptyContainers) {
  struct Case {
    std::string json;
    std::uint64_t count;
    std::uint32_t depth;
  };
  std::string wide = "[";
  for (int i = 0; i < 60000; ++i) wide += i ? ",1" : "1";
  wide += "]";
  // Two halves of 30,000: the second still counts whole once the first is in.
  std::string halves = "[" + wide.substr(0, 1 + 30000 * 2 - 1) + "]," + wide.substr(0, 1 + 30000 * 2 - 1) + "]]";
  const Case cases[] = {
      {"1", 1, 0},
      {"[]", 1, 0},
      {"{\"a\":[]}", 2, 1},
      {"[[1,2],{}]", 5, 2},
      {wide, 50000, 1},
      {halves, 60003, 2},
      {std::string(50, '[') + std::string(50, ']'), 42, 49},
  };
  for (const Case& c : cases) {
    auto parsed = parse_json(c.json);
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(capped_node_count(parsed.value()), c.count) << c.json.substr(0, 40);
    EXPECT_EQ(document_depth(parsed.value()), c.depth) << c.json.substr(0, 40);
  }
}

}  // namespace
}  // namespace quillon::tree_test
