// Paths in JsonPath notation, finding them again, and the breadcrumb.
#include <string>

#include "core/views/tree/tree_paths.h"
#include "tests/core/views/tree/tree_test_util.h"

namespace quillon::tree_test {
namespace {

using Paths = std::vector<std::string>;

// Keys of letters, digits and underscore not starting with a digit use dot form. Other keys,
// including empty, numeric, non-ASCII and hyphenated ones, are bracketed in single quotes with the
// apostrophe escaped and the trailing backslash left as is. The expected order puts key "0" first
// although it is written fourth.
TEST_F(TreeFixture, PathNotationAtEveryLevel) {
  open(R"({"name":1,"first name":2,"":3,"0":4,"_x9":5,"9x":6,"é":7,"a-b":8,"it's":9,"back\\":10,)"
       R"("items":[0,1,2,{"unit-price":1}]})");
  toggle("$.items");
  toggle("$.items[3]");
  EXPECT_EQ(paths(), (Paths{"$", "$['0']", "$.name", "$['first name']", "$['']", "$._x9", "$['9x']", "$['é']",
                            "$['a-b']", "$['it\\'s']", "$['back\\']", "$.items", "$.items[0]", "$.items[1]",
                            "$.items[2]", "$.items[3]", "$.items[3]['unit-price']"}));
  // Each path leads back to its own row.
  Paths all = paths();
  // Each written path is located again and must give back its own row number.
  for (std::size_t i = 0; i < all.size(); ++i) {
    Answer found = tree_call("tree_locate", "\"path\":" + json_string(all[i]));
    EXPECT_TRUE(found.flag("found")) << all[i];
    EXPECT_EQ(found.num("row"), static_cast<double>(i)) << all[i];
  }
}

// The key "a.b" is bracketed, so it resolves to a different node and row than the nested $.a.b.
TEST_F(TreeFixture, DottedKeyAndNestedKeyStayDistinct) {
  open(R"({"a.b":1,"a":{"b":2}})");
  toggle("$.a");
  EXPECT_EQ(paths(), (Paths{"$", "$['a.b']", "$.a", "$.a.b"}));
  Answer dotted = tree_call("tree_locate", R"("path":"$['a.b']")");
  Answer nested = tree_call("tree_locate", R"("path":"$.a.b")");
  EXPECT_EQ(dotted.num("row"), 1);
  EXPECT_EQ(nested.num("row"), 3);
  EXPECT_NE(dotted.num("node"), nested.num("node"));
}

// A path inside closed containers is found with row -1 and the node's kind. With expand set, the
// node and its ancestors open, giving row 3 of 6.
TEST_F(TreeFixture, LocateAnswersKindsAndOpensTheWayWhenAsked) {
  open(R"({"a":{"b":{"c":[true]}},"z":null})");
  Answer hidden = tree_call("tree_locate", R"("path":"$.a.b.c")");
  EXPECT_TRUE(hidden.flag("found"));
  EXPECT_EQ(hidden.num("row"), -1);
  EXPECT_EQ(hidden.str("kind"), "array");
  EXPECT_EQ(hidden.str("firstRowKind"), "object");
  // A breadcrumb click: the path and the containers above it open.
  Answer opened = tree_call("tree_locate", R"("path":"$.a.b.c","expand":true)");
  EXPECT_EQ(opened.num("row"), 3);
  EXPECT_EQ(opened.num("rowCount"), 6);
  EXPECT_EQ(paths(), (Paths{"$", "$.a", "$.a.b", "$.a.b.c", "$.a.b.c[0]", "$.z"}));

  // Each of these fails: empty, no leading $, an unknown key, an index on an object, a step into
  // null, an unclosed bracket, an index past the end, an empty step and trailing text. Each
  // answers node -1 and kind "undefined".
  for (const char* bad : {"", "a", "$.x", "$.a[0]", "$.z.q", "$['a'", "$[", "$.a.b.c[1]", "$.a..b", "$['z']x"}) {
    Answer missing = tree_call("tree_locate", "\"path\":" + json_string(bad));
    EXPECT_FALSE(missing.flag("found")) << bad;
    EXPECT_EQ(missing.num("node"), -1) << bad;
    EXPECT_EQ(missing.str("kind"), "undefined") << bad;
  }
}

TEST_F(TreeFixture, QuotedKeyEndingInABackslashResolvesByTheDocument) {
  // $['a\'][\'b'] reads first as the key a\ with a broken rest, then as the key a']['b.
  open(R"({"a\\":{"b":1},"a']['b":2})");
  toggle("$['a\\']");
  EXPECT_EQ(paths(), (Paths{"$", "$['a\\']", "$['a\\'].b", "$['a\\'][\\'b']"}));
  // Both keys, and the child b, must be located at their own rows.
  Paths all = paths();
  for (std::size_t i = 0; i < all.size(); ++i)
    EXPECT_EQ(tree_call("tree_locate", "\"path\":" + json_string(all[i])).num("row"), static_cast<double>(i)) << all[i];
}

// Each step pairs a label with the path up to that step. Quoted labels are unescaped and index
// labels keep their brackets. Splitting stops at the first step that cannot be read, so $.a[x]
// gives only $ and a, and an empty path gives no steps.
TEST(Breadcrumb, SplitsEveryKindOfStep) {
  struct Case {
    const char* path;
    std::vector<std::pair<std::string, std::string>> steps;  // label, path
  };
  const Case cases[] = {
      {"$", {{"$", "$"}}},
      {"$.a.b", {{"$", "$"}, {"a", "$.a"}, {"b", "$.a.b"}}},
      {"$['a.b']", {{"$", "$"}, {"a.b", "$['a.b']"}}},
      {"$['it\\'s']", {{"$", "$"}, {"it's", "$['it\\'s']"}}},
      {"$.items[3]['unit-price']",
       {{"$", "$"}, {"items", "$.items"}, {"[3]", "$.items[3]"}, {"unit-price", "$.items[3]['unit-price']"}}},
      {"$[0][12]", {{"$", "$"}, {"[0]", "$[0]"}, {"[12]", "$[0][12]"}}},
      {"$['']", {{"$", "$"}, {"", "$['']"}}},
      {"$['back\\'].x", {{"$", "$"}, {"back\\", "$['back\\']"}, {"x", "$['back\\'].x"}}},
      {"$.a[x]", {{"$", "$"}, {"a", "$.a"}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& step : breadcrumb_steps(c.path)) got.emplace_back(step.label, step.path);
    EXPECT_EQ(got, c.steps) << c.path;
  }
}

TEST_F(TreeFixture, BreadcrumbCallAndApostropheKeyRoundTrip) {
  open(R"({"it's":{"k":1}})");
  // tree_breadcrumb is called with a path alone, with no tree id.
  Answer crumbs = answer_of(call("tree_breadcrumb", R"({"path":"$['it\\'s']"})", "", store));
  ASSERT_EQ(crumbs.size("steps"), 2u);
  EXPECT_EQ(crumbs.item("steps", 1).str("label"), "it's");
  // Clicking the last step selects that same path, and opens it.
  std::string step_path = crumbs.item("steps", 1).str("path");
  EXPECT_EQ(step_path, "$['it\\'s']");
  Answer located = tree_call("tree_locate", "\"path\":" + json_string(step_path) + ",\"expand\":true");
  EXPECT_EQ(located.num("row"), 1);
  EXPECT_EQ(paths(), (Paths{"$", "$['it\\'s']", "$['it\\'s'].k"}));
}

TEST(TrailTo, FindsEveryReachableNodeOnly) {
  // The duplicate key "a" leaves two nodes in the document, but only the later one can be reached
  // by a path.
  auto parsed = parse_json(R"({"2":[1,[2,{"k":"v"}]],"a":{"x":1},"a":{"y":[true]},"1":null})");
  ASSERT_TRUE(parsed.ok());
  const Document& doc = parsed.value();
  std::size_t reachable = 0;
  // Every node id is tried; trail_to gives no trail for an unreachable node, and an empty trail
  // stands for the root.
  for (NodeId n = 0; n < doc.node_count(); ++n) {
    auto trail = trail_to(doc, n);
    if (!trail) continue;
    ++reachable;
    NodeId reached = trail->empty() ? doc.root() : step_target(doc, trail->back());
    EXPECT_EQ(reached, n);
    // The path written for it resolves to the same steps.
    auto again = resolve_path(doc, path_text(doc, *trail));
    ASSERT_TRUE(again) << path_text(doc, *trail);
    EXPECT_EQ(again->size(), trail->size());
  }
  // Reachable nodes: the root, the "2" array with 1, the inner array with 2 and {"k":"v"} and "v",
  // the second a with its array and true, and the null. That makes 11.
  EXPECT_EQ(reachable, 11u);  // the first "a" value and its member are no longer in the tree
}

}  // namespace
}  // namespace quillon::tree_test
