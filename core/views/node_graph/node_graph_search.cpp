/*
 * Marks the cards of a built NodeGraph that contain a query: search_cards builds one TextMatcher
 * from the trimmed query, and card_matches tries the path, rows, columns and table rows, stopping
 * at the first hit.
 */
#include "core/views/node_graph/node_graph_search.h"

#include "core/common/text.h"
#include "core/views/tree/text_match.h"

namespace quillon {

namespace {

// Empty and nested cells carry no value text, so only primitives can match.
bool cell_matches(const GraphCell& cell, const TextMatcher& matcher) {
  return cell.kind == CellKind::Primitive && matcher.contains(cell.value_text);
}

bool card_matches(const GraphCard& card, const TextMatcher& matcher) {
  if (matcher.contains(card.path)) return true;
  for (const GraphRow& row : card.rows)
    if (matcher.contains(row.key.full) || cell_matches(row.value, matcher)) return true;
  for (const GraphLabel& column : card.columns)
    if (matcher.contains(column.full)) return true;
  for (const GraphTableRow& row : card.table_rows) {
    if (matcher.contains(row.row_key.full)) return true;
    for (const GraphCell& cell : row.cells)
      if (cell_matches(cell, matcher)) return true;
  }
  return false;
}

}  // namespace

std::vector<std::size_t> search_cards(const NodeGraph& graph, std::string_view query) {
  std::vector<std::size_t> found;
  const TextMatcher matcher(trim(query));
  if (matcher.empty()) return found;
  for (std::size_t i = 0; i < graph.cards.size(); ++i)
    if (card_matches(graph.cards[i], matcher)) found.push_back(i);
  return found;
}

}  // namespace quillon
