// Opening a tree, reading windows of rows and opening/closing containers.
#include <atomic>
#include <string>
#include <thread>

#include "tests/core/views/tree/tree_test_util.h"

namespace quillon::tree_test {
namespace {

using Paths = std::vector<std::string>;

// The document has seven nodes (root, name, items, 1, the inner object, its null, e) and is three
// levels deep along root, items, inner object, null. Only the root starts open, so its three
// children make four rows.
TEST_F(TreeFixture, OpenShowsTheRootOpenAndDescribesTheDocument) {
  Answer opened = open(R"({"name":"x","items":[1,{"a":null}],"e":{}})");
  EXPECT_EQ(opened.num("rowCount"), 4);
  EXPECT_TRUE(opened.flag("hasResults"));
  EXPECT_EQ(opened.num("nodeCount"), 7);
  EXPECT_EQ(opened.num("depth"), 3);
  EXPECT_EQ(opened.str("rootKind"), "object");
  EXPECT_EQ(paths(), (Paths{"$", "$.name", "$.items", "$.e"}));

  // A window of two rows from row 1 holds $.name and $.items, while rowCount still reports all
  // four shown rows, not the size of the window.
  Answer window = rows(1, 2);
  EXPECT_EQ(window.num("rowCount"), 4);
  ASSERT_EQ(window.size("rows"), 2u);
  Answer name = window.item("rows", 0);
  // node is the value's id in the document and index is its row number. valueText is the value
  // written as JSON, so the string keeps its quotes.
  EXPECT_EQ(write_json(name.doc, name.at, Layout::Compact),
            R"({"node":1,"index":1,"keyName":"name","path":"$.name","level":1,"kind":"string","isComplex":false,)"
            R"("isExpanded":false,"childCount":0,"truncated":false,"matchesSearch":false,"valueText":"\"x\""})");
  Answer items = window.item("rows", 1);
  EXPECT_EQ(items.str("kind"), "array");
  EXPECT_TRUE(items.flag("isComplex"));
  EXPECT_FALSE(items.flag("isExpanded"));
  EXPECT_EQ(items.num("childCount"), 2);
  // A container gives an empty valueText and reports how many children it holds instead.
  EXPECT_EQ(items.str("valueText"), "");
  // The root row carries the fixed key name root at level 0 and is the one row open after
  // tree_open.
  Answer root = rows(0, 1).item("rows", 0);
  EXPECT_EQ(root.str("keyName"), "root");
  EXPECT_TRUE(root.flag("isExpanded"));
  EXPECT_EQ(root.num("level"), 0);

  // A window past the end is cut, not an error.
  EXPECT_EQ(rows(3, 50).size("rows"), 1u);
  // Starting at row 9, past the four rows there are, yields an empty list.
  EXPECT_EQ(rows(9, 50).size("rows"), 0u);
}

// Opening a container inserts its children right after its row and closing removes them, so the
// rows below shift by the number of rows added or taken away.
TEST_F(TreeFixture, ToggleOpensAndClosesInPlaceKeepingLaterRowsRight) {
  open(R"({"a":{"b":[1,2],"c":3},"d":[4,[5]],"z":0})");
  EXPECT_EQ(paths(), (Paths{"$", "$.a", "$.d", "$.z"}));
  Answer opened = toggle("$.d");
  // row is the toggled node's own row, 2 here; opening $.d adds its two elements, so 4 + 2 = 6.
  EXPECT_EQ(opened.num("row"), 2);
  EXPECT_EQ(opened.num("rowCount"), 6);
  toggle("$.a");
  toggle("$.a.b");
  toggle("$.d[1]");
  EXPECT_EQ(paths(), (Paths{"$", "$.a", "$.a.b", "$.a.b[0]", "$.a.b[1]", "$.a.c", "$.d", "$.d[0]", "$.d[1]",
                            "$.d[1][0]", "$.z"}));
  // Closing keeps the inner container's state for when it opens again.
  toggle("$.a");
  // Closing $.a takes away its four shown descendants ($.a.b, its two elements and $.a.c), so 11 -
  // 4 = 7.
  EXPECT_EQ(paths(), (Paths{"$", "$.a", "$.d", "$.d[0]", "$.d[1]", "$.d[1][0]", "$.z"}));
  // An expand value of true forces the open state instead of flipping it. $.a.b comes back open,
  // so all 11 rows return.
  toggle("$.a", "true");
  EXPECT_EQ(rows().size("rows"), 11u);
  Answer again = toggle("$.a", "true");  // already open: nothing changes
  EXPECT_EQ(again.num("rowCount"), 11);
  // Forcing the root closed hides everything below it and leaves the root alone at row 0.
  Answer closed = toggle("$", "false");
  EXPECT_EQ(closed.num("rowCount"), 1);
  EXPECT_EQ(closed.num("row"), 0);
}

// Toggling is accepted for a node that has no shown row, has no effect on a scalar, and is refused
// for an id that is not in the tree.
TEST_F(TreeFixture, ToggleOfHiddenOrScalarNodesAndUnknownIds) {
  open(R"({"a":{"b":{"c":1}},"s":"x"})");
  // $.a.b is not shown: it opens in the set and shows once $.a opens.
  Answer hidden = toggle("$.a.b");
  // row is -1 for a node with no shown row, and the three rows stay as they were.
  EXPECT_EQ(hidden.num("row"), -1);
  EXPECT_EQ(hidden.num("rowCount"), 3);
  toggle("$.a");
  EXPECT_EQ(paths(), (Paths{"$", "$.a", "$.a.b", "$.a.b.c", "$.s"}));
  // Toggling a scalar leaves the five rows unchanged.
  EXPECT_EQ(toggle("$.s").num("rowCount"), 5);

  // The document has only five nodes, so node 99 is refused.
  EXPECT_FALSE(call("tree_toggle", "{\"treeId\":" + std::to_string(tree) + ",\"node\":99}", "", store).ok);
  CallOutput unknown = call("tree_rows", R"({"treeId":123456,"from":0,"count":5})", "", store);
  EXPECT_FALSE(unknown.ok);
  EXPECT_EQ(unknown.error, "Unknown tree");
  // A tree cannot be opened over a document id the store does not hold.
  EXPECT_EQ(call("tree_open", R"({"documentId":77})", "", store).error, "Unknown document");
}

TEST_F(TreeFixture, DuplicateNamesLeaveNodesOutsideTheTreeThatNoCallAccepts) {
  // The first value of "a" is replaced; its nodes (1 and 2) are in no row.
  open(R"({"a":[7],"a":{"k":1}})");
  // Only the later value of the duplicated key is reachable, so the root shows a single child.
  EXPECT_EQ(paths(), (Paths{"$", "$.a"}));
  // Nodes 1 and 2 still exist in the document but lie on no shown path, and both toggling and
  // copying refuse them.
  for (int node : {1, 2}) {
    std::string args = "{\"treeId\":" + std::to_string(tree) + ",\"node\":" + std::to_string(node) + "}";
    EXPECT_FALSE(call("tree_toggle", args, "", store).ok) << node;
    EXPECT_FALSE(call("tree_copy", args, "", store).ok) << node;
  }
  // $.a resolves to the object that replaced the array, and its only child is k.
  toggle("$.a");
  EXPECT_EQ(paths(), (Paths{"$", "$.a", "$.a.k"}));
}

TEST_F(TreeFixture, NullRootCountsAsNoDocument) {
  // A null root gives no rows at all, yet hasResults stays true and the root kind is still
  // reported.
  Answer opened = open("null");
  EXPECT_EQ(opened.num("rowCount"), 0);
  EXPECT_EQ(opened.str("rootKind"), "null");
  EXPECT_TRUE(opened.flag("hasResults"));
  EXPECT_EQ(rows().size("rows"), 0u);
  // A scalar root is a single row at depth 0, with its value shown as JSON text.
  Answer scalar = open("\"only\"");
  EXPECT_EQ(scalar.num("rowCount"), 1);
  EXPECT_EQ(scalar.num("depth"), 0);
  EXPECT_EQ(rows().item("rows", 0).str("valueText"), "\"only\"");
}

// One mode of the children limit: whether the tree opens in performance mode, and how many
// children an opened container then lists.
struct LimitCase {
  bool performance;
  std::size_t listed;
};

class ChildrenLimit : public TreeFixture, public ::testing::WithParamInterface<LimitCase> {};

// With 5000 elements, the opened $.list shows only its first listed children: 2 + 1000 = 1002 rows
// in normal mode and 2 + 100 = 102 in performance mode.
TEST_P(ChildrenLimit, LargeArrayListsOnlyItsFirstChildrenButCountsAll) {
  std::string json = "{\"list\":[";
  for (int i = 0; i < 5000; ++i) json += (i ? "," : "") + std::to_string(i);
  json += "]}";
  open(json, GetParam().performance);
  Answer opened = toggle("$.list");
  EXPECT_EQ(opened.num("rowCount"), 2 + GetParam().listed);
  // The window asks for five rows more than exist after the root, and it is cut to $.list plus its
  // listed children.
  Answer window = rows(1, 1 + GetParam().listed + 5);
  EXPECT_EQ(window.item("rows", 0).num("childCount"), 5000);
  EXPECT_EQ(window.size("rows"), 1 + GetParam().listed);
  // The last listed row sits at window position listed and is element listed - 1, for example
  // $.list[999] in normal mode.
  Answer last = window.item("rows", static_cast<std::uint32_t>(GetParam().listed));
  EXPECT_EQ(last.str("keyName"), std::to_string(GetParam().listed - 1));
  EXPECT_EQ(last.str("path"), "$.list[" + std::to_string(GetParam().listed - 1) + "]");
}

// Each case runs as its own named test, NormalMode or PerformanceMode.
INSTANTIATE_TEST_SUITE_P(Modes, ChildrenLimit, ::testing::Values(LimitCase{false, 1000}, LimitCase{true, 100}),
                         [](const ::testing::TestParamInfo<LimitCase>& info) {
                           return std::string(info.param.performance ? "PerformanceMode" : "NormalMode");
                         });

// Builds depth empty arrays nested in one another; for example, 3 gives [[[]]].
std::string nested_arrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Twelve nested arrays in performance mode: expand all stops at level 8, whose row is marked
// truncated and stays closed.
TEST_F(TreeFixture, ContainersAtTheDepthCapShowButNeverOpen) {
  open(nested_arrays(12), true);
  tree_call("tree_expand_all");
  Answer window = rows();
  ASSERT_EQ(window.size("rows"), 9u);  // levels 0 to 8
  Answer capped = window.item("rows", 8);
  EXPECT_EQ(capped.num("level"), 8);
  EXPECT_TRUE(capped.flag("truncated"));
  EXPECT_FALSE(capped.flag("isExpanded"));
  EXPECT_FALSE(window.item("rows", 7).flag("truncated"));
  // Neither a plain toggle nor a forced expand can open the capped row, so the count stays at
  // nine.
  long long node = static_cast<long long>(capped.num("node"));
  for (const char* expand : {"", ",\"expand\":true"}) {
    Answer t = tree_call("tree_toggle", "\"node\":" + std::to_string(node) + expand);
    EXPECT_EQ(t.num("rowCount"), 9);
  }
  // Expand all put it in the set (levels 0 to 8): in normal mode it shows open.
  EXPECT_EQ(tree_call("tree_set_mode", "\"performanceMode\":false").num("rowCount"), 10);
  // In normal mode the cap lies deeper, so row 8 opens. The new row at level 9 shows closed
  // because expand all never put it in the set.
  EXPECT_TRUE(rows(8, 1).item("rows", 0).flag("isExpanded"));
  EXPECT_FALSE(rows(9, 1).item("rows", 0).flag("isExpanded"));
}

// A million nested arrays report a depth of 999999, even though the parsed document holds only the
// first levels.
TEST_F(TreeFixture, AMillionLevelsOpenAndShowDownToTheCap) {
  Answer opened = open(nested_arrays(1'000'000));
  EXPECT_EQ(opened.num("depth"), 999'999);
  EXPECT_EQ(opened.num("nodeCount"), 42);  // levels 0..40, and 1 for level 41
  // Only the root is open, so it and its single child make two rows.
  EXPECT_EQ(opened.num("rowCount"), 2);
  // Expand all shows levels 0 to 40, which is 41 rows, and the last of them is marked truncated.
  EXPECT_EQ(tree_call("tree_expand_all").num("rowCount"), 41);
  Answer deepest = rows(40, 1).item("rows", 0);
  EXPECT_TRUE(deepest.flag("truncated"));
  // The path is $ plus one [0] per level, so it is 1 + 40 * 3 = 121 characters long at level 40.
  EXPECT_EQ(deepest.str("path").size(), 1 + 40 * 3u);
}

}  // namespace
}  // namespace quillon::tree_test

namespace quillon::tree_test {
namespace {

// Four threads each open their own tree over document 1 and, 200 times, toggle, read and sometimes
// query both that tree and the fixture's shared tree. Every call except the query must succeed.
TEST_F(TreeFixture, CallsFromSeveralThreadsOnSharedAndOwnTrees) {
  std::string json = "{\"list\":[";
  for (int i = 0; i < 300; ++i) json += (i ? "," : "") + std::string("{\"k\":") + std::to_string(i) + ",\"v\":[1,2]}";
  json += "]}";
  open(json);
  const long long shared = tree;
  const std::string document = "1";
  std::vector<std::thread> threads;
  // Failures are counted through an atomic so that increments from different threads do not race.
  std::atomic<int> failures{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      CallOutput mine = call("tree_open", "{\"documentId\":" + document + "}", "", store);
      if (!mine.ok) ++failures;
      auto own = parse_json(mine.json);
      std::string own_id = std::to_string(static_cast<long long>(own.value().number(*own.value().find(0, "treeId"))));
      for (int i = 0; i < 200; ++i) {
        for (const std::string& id : {own_id, std::to_string(shared)}) {
          // Node ids 1 to 40 are cycled, offset by the thread number, so threads hit different
          // nodes at the same step.
          std::string node = std::to_string(1 + (i * 7 + t) % 40);
          if (!call("tree_toggle", "{\"treeId\":" + id + ",\"node\":" + node + "}", "", store).ok) ++failures;
          if (!call("tree_rows", "{\"treeId\":" + id + ",\"from\":" + std::to_string(i) + ",\"count\":30}", "", store).ok)
            ++failures;
          // Query results are not checked; the queries only change the rows that the other calls
          // are reading meanwhile.
          if (i % 50 == 0)
            call("tree_set_query", "{\"treeId\":" + id + ",\"query\":\"" + std::to_string(i) + "\"}", "", store);
        }
      }
      // Each thread closes only its own tree, so the shared tree must still answer after all
      // threads join.
      if (!call("tree_close", "{\"treeId\":" + own_id + "}", "", store).ok) ++failures;
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_TRUE(rows().num("rowCount") > 0);
}

}  // namespace
}  // namespace quillon::tree_test
