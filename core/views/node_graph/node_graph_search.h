#pragma once
// Search over a built diagram: which cards a query marks. It looks only at what
// the cards hold (clamped values), so a word past a string's 63rd character
// finds nothing, as the card does not show it.

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/views/node_graph/node_graph_model.h"

namespace quillon {

// Indices of the cards matching the query (trimmed, case ignored), in card
// order; none for a blank query. A card matches when its path, a row key, a
// primitive row's value text (quotes included), a column name, a table row key
// or a primitive cell's value text contains the query.
std::vector<std::size_t> search_cards(const NodeGraph& graph, std::string_view query);

}  // namespace quillon
