#pragma once
// Search matching of the tree. A value matches when its key (the root's is
// "root", an element's its index as text) or, for a primitive, its shown text
// contains the query, case ignored; containers match only by key.

#include <cstdint>
#include <vector>

#include "core/document/document.h"
#include "core/views/tree/text_match.h"

namespace quillon {

enum SearchFlag : std::uint8_t {
  kSearchSelf = 1,    // the value's own key or value matches
  kSearchBelow = 2,   // some value strictly beneath it matches
  kSearchDirect = 4,  // one of its direct children matches by itself
};

// One flag byte per node id, in one pass over the document from the last node
// to the first (ids follow document order, so every child is settled before
// its container). When `expanded` is given, every container with a match
// beneath it is set in it: exactly the containers that hold a direct match
// and all their ancestors, which is what searching opens.
std::vector<std::uint8_t> search_flags(const Document& doc, const TextMatcher& query,
                                       std::vector<std::uint8_t>* expanded = nullptr);

}  // namespace quillon
