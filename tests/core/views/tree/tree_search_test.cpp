// Search matching, the rows a query leaves and the containers it opens.
#include <string>

#include "core/views/tree/text_match.h"
#include "tests/core/views/tree/tree_test_util.h"

namespace quillon::tree_test {
namespace {

using Paths = std::vector<std::string>;

// Collects, in row order, the paths of the rows in a tree_rows answer that carry matchesSearch.
// Rows shown only as the way to a match are left out.
std::vector<std::string> matching_paths(TreeFixture& f, Answer a) {
  std::vector<std::string> out;
  for (std::uint32_t i = 0; i < a.size("rows"); ++i)
    if (a.item("rows", i).flag("matchesSearch")) out.push_back(a.item("rows", i).str("path"));
  return out;
}

class TreeSearch : public TreeFixture {
 protected:
  // Sends the query as a JSON string, so quotes and other characters arrive escaped.
  Answer query(const std::string& q) { return tree_call("tree_set_query", "\"query\":" + json_string(q)); }
};

TEST_F(TreeSearch, RootAndNullQueriesIgnoreCase) {
  open(R"({"a":null,"nullable":1,"b":"NULL here","c":[null],"d":"x"})");
  // Only the root row matches the upper-case ROOT, so the tree shrinks to one row.
  Answer root = query("ROOT");
  EXPECT_EQ(root.num("rowCount"), 1);
  EXPECT_TRUE(root.flag("hasResults"));
  EXPECT_EQ(matching_paths(*this, rows()), (Paths{"$"}));

  query("null");
  // $.d shows without matching because the root directly holds matches, and $.c shows only as the
  // way to its null element.
  EXPECT_EQ(paths(), (Paths{"$", "$.a", "$.nullable", "$.b", "$.c", "$.c[0]", "$.d"}));
  // null matches a null value, a key containing it and string text in any case, but not the
  // container $.c, whose key is just c.
  EXPECT_EQ(matching_paths(*this, rows()), (Paths{"$.a", "$.nullable", "$.b", "$.c[0]"}));
}

TEST_F(TreeSearch, WhatMatchesAndWhatDoesNot) {
  // Keys, string characters (no quotes), number text, the words true/false;
  // containers only by their key; element keys are their index.
  open(R"({"Title":"Été à Paris","n":1.50,"big":1e21,"flag":false,"obj":{"inner":[]},)"
       R"("list":["a","b","c","d","e","f","g","h","i","j","k"]})");
  struct Case {
    const char* query;
    Paths matches;
  };
  // The number 1.50 is matched as the text 1.5, so the written form 1.50 finds nothing. 1 hits
  // both numbers and the indexes 1 and 10. The padded k is trimmed and finds only the string k at
  // index 10.
  const Case cases[] = {
      {"title", {"$.Title"}},
      {"ÉTÉ", {"$.Title"}},
      {"\"Été", {}},
      {"1.5", {"$.n"}},
      {"1.50", {}},
      {"E+21", {"$.big"}},
      {"als", {"$.flag"}},
      {"inner", {"$.obj.inner"}},
      {"{", {}},
      {"1", {"$.n", "$.big", "$.list[1]", "$.list[10]"}},
      {"  k  ", {"$.list[10]"}},
  };
  for (const Case& c : cases) {
    query(c.query);
    EXPECT_EQ(matching_paths(*this, rows()), c.matches) << c.query;
  }
}

TEST_F(TreeSearch, NoMatchLeavesNoRowsAndBlankShowsAll) {
  open(R"({"a":{"b":1}})");
  Answer none = query("zzz");
  EXPECT_EQ(none.num("rowCount"), 0);
  EXPECT_FALSE(none.flag("hasResults"));
  // With no rows, locating the root answers row -1 and undefined as the kind of the first row.
  Answer located = tree_call("tree_locate", "\"path\":\"$\"");
  EXPECT_EQ(located.num("row"), -1);
  EXPECT_EQ(located.str("firstRowKind"), "undefined");
  // A query of only spaces, a tab and a no-break space counts as blank, so the two rows of the
  // closed tree show.
  Answer blank = query(" \t\u00a0");
  EXPECT_TRUE(blank.flag("hasResults"));
  EXPECT_EQ(blank.num("rowCount"), 2);
}

TEST_F(TreeSearch, DeepMatchOpensItsWayShowsSiblingsAndStaysOpenAfterClearing) {
  open(R"({"top":{"mid":{"deep":{"needle":1,"hay":2,"more":{"x":0}}},"other":{"y":1}},"side":[1,2]})");
  Answer found = query("needle");
  EXPECT_TRUE(found.flag("hasResults"));
  // $.top.mid.deep holds the direct match: all its children show, the
  // closed $.more included; branches without a match are left out.
  EXPECT_EQ(paths(), (Paths{"$", "$.top", "$.top.mid", "$.top.mid.deep", "$.top.mid.deep.needle",
                            "$.top.mid.deep.hay", "$.top.mid.deep.more"}));
  // The containers the search opened stay open once the query clears, so the branches without a
  // match return beside them.
  query("");
  EXPECT_EQ(paths(), (Paths{"$", "$.top", "$.top.mid", "$.top.mid.deep", "$.top.mid.deep.needle",
                            "$.top.mid.deep.hay", "$.top.mid.deep.more", "$.top.other", "$.side"}));
}

TEST_F(TreeSearch, QueryGivenAtOpenAndOpenChildrenOfForcedRows) {
  // The extra text adds a query to tree_open, so the first rows are already filtered, and $.q,
  // which has no match, is hidden.
  open(R"({"k":{"hit":1,"box":{"z":2}},"q":3})", false, R"(,"query":"hit")");
  EXPECT_EQ(paths(), (Paths{"$", "$.k", "$.k.hit", "$.k.box"}));
  // A forced row that is opened shows all its children, matching or not.
  toggle("$.k.box");
  EXPECT_EQ(paths(), (Paths{"$", "$.k", "$.k.hit", "$.k.box", "$.k.box.z"}));
}

TEST_F(TreeSearch, ADirectMatchBeyondTheChildrenLimitStillShowsItsContainersListedChildren) {
  std::string json = "{\"list\":[";
  // Builds 150 strings with needle at index 120.
  for (int i = 0; i < 150; ++i) json += (i ? ",\"" : "\"") + std::string(i == 120 ? "needle" : "hay") + "\"";
  open(json + "]}", true);
  Answer q = query("needle");
  EXPECT_TRUE(q.flag("hasResults"));
  // Performance mode lists 100 children, so the rows are the root, $.list and its first 100
  // strings, 102 in all. None of them is the needle.
  EXPECT_EQ(q.num("rowCount"), 102);
  EXPECT_TRUE(matching_paths(*this, rows()).empty());
}

TEST(TextMatcher, LowersBothSidesAndLeavesOtherBytesAlone) {
  EXPECT_TRUE(TextMatcher("straße").contains("STRAßE"));
  EXPECT_TRUE(TextMatcher("москва").contains("МОСКВА"));
  EXPECT_TRUE(TextMatcher("k").contains("\u212A"));  // Kelvin sign
  EXPECT_TRUE(TextMatcher("ok").contains("\u201cOK\u201d \u2026"));
  EXPECT_FALSE(TextMatcher("ok").contains("o\u2026k"));
  // Bytes that are not valid UTF-8 are compared as they are.
  EXPECT_TRUE(TextMatcher("\xED\xA0\x80").contains("a\xED\xA0\x80z"));  // lone surrogate
  // An empty pattern matches nothing.
  EXPECT_FALSE(TextMatcher("").contains("anything"));
  // index_contains tests the index's decimal text: 20 occurs in 1203, while 2a can never occur in
  // digits.
  EXPECT_TRUE(TextMatcher("20").index_contains(1203));
  EXPECT_FALSE(TextMatcher("2a").index_contains(2));
}

}  // namespace
}  // namespace quillon::tree_test
