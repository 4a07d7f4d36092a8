#pragma once
// The figures of the tree's path bar, both walked without recursion.

#include <cstdint>

#include "core/document/document.h"

namespace quillon {

// count(v, d): 1 when d > 40; otherwise 1 plus count(c, d + 1) for each child
// in order, stopping once the running total reaches 50,000 (the child that
// crossed it still counts whole). Answers count(root, 0). Bounded work on any
// document, so a huge one never stalls the bar.
std::uint64_t capped_node_count(const Document& doc);

// 0 for a root that is not a container; otherwise the greatest level of any
// value, an empty container counting at its own level.
std::uint32_t document_depth(const Document& doc);

}  // namespace quillon
