// Which cards a search marks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document/parse.h"
#include "core/views/node_graph/node_graph_search.h"

namespace quillon {
namespace {

// The ids of the cards the query marks.
std::vector<std::string> marked(const NodeGraph& graph, std::string_view query) {
  std::vector<std::string> ids;
  for (std::size_t i : search_cards(graph, query)) ids.push_back(graph.cards[i].id);
  return ids;
}

using Ids = std::vector<std::string>;

TEST(NodeGraphSearch, MatchesPathsKeysValuesColumnsAndRowKeys) {
  auto doc = parse_json(std::string(R"({"Owner":{"name":"Ada Lovelace","n":1.5},"crew":[{"role":"pilot","rank":3},)") +
                        R"({"role":"cook","kit":{"tool":"pan"}}],"fleet":{"alpha":{"x":1},"beta":{"x":true}},)" +
                        R"("note":")" + std::string(70, 'z') + R"(tail"})");
  ASSERT_TRUE(doc.ok());
  NodeGraph graph = build_node_graph(doc.value());
  // n0 $, n1 $.Owner, n2 $.crew (table), n3 $.crew[1].kit, n4 $.fleet (table)
  ASSERT_EQ(graph.cards.size(), 5u);
  EXPECT_EQ(marked(graph, "owner"), (Ids{"n0", "n1"}));    // a key of n0, the path of n1, case ignored
  EXPECT_EQ(marked(graph, "LOVELACE"), (Ids{"n1"}));       // a value
  EXPECT_EQ(marked(graph, "\"ada"), (Ids{"n1"}));          // quotes are part of a string's text
  EXPECT_EQ(marked(graph, "1.5"), (Ids{"n1"}));            // a number's text
  EXPECT_EQ(marked(graph, "rank"), (Ids{"n2"}));           // a column name
  EXPECT_EQ(marked(graph, "cook"), (Ids{"n2"}));           // a table cell
  EXPECT_EQ(marked(graph, "pan"), (Ids{"n3"}));
  EXPECT_EQ(marked(graph, "crew[1]"), (Ids{"n3"}));        // the path below a table row
  EXPECT_EQ(marked(graph, "beta"), (Ids{"n4"}));           // a table row key
  EXPECT_EQ(marked(graph, "true"), (Ids{"n4"}));
  EXPECT_EQ(marked(graph, "  pilot \t"), (Ids{"n2"}));     // trimmed
  EXPECT_EQ(marked(graph, "$"), (Ids{"n0", "n1", "n2", "n3", "n4"}));
  // The note shows 63 characters: what comes after is not searched.
  EXPECT_EQ(marked(graph, "tail"), (Ids{}));
  EXPECT_EQ(marked(graph, "zzz\xE2\x80\xA6"), (Ids{"n0"}));
  EXPECT_EQ(marked(graph, ""), (Ids{}));
  EXPECT_EQ(marked(graph, "   "), (Ids{}));
  EXPECT_EQ(marked(graph, "nothing like it"), (Ids{}));
}

}  // namespace
}  // namespace quillon
