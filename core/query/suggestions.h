#pragma once
// Quick filters for the query panel. In jq mode they follow the document's
// shape (what the root is and, for an array of records, the kinds of members
// of the first record); in JSONPath mode they are a fixed list.

#include <string>
#include <string_view>
#include <vector>

#include "core/document/document.h"

namespace quillon {

struct Suggestion {
  std::string label;  // chip text
  std::string value;  // the expression the chip puts into the field
  std::string tip;    // tooltip
};

// The jq list for a parsed document, or the default list when `doc` is null
// (blank text or text that does not parse).
std::vector<Suggestion> jq_suggestions(const Document* doc);
std::vector<Suggestion> jsonpath_suggestions();

// A member name in a jq path: .name, or ."first name" when not an identifier.
std::string jq_field(std::string_view name);
// A member name in jq's object construction {a, b}: bare when an identifier
// and not a jq keyword, else a string literal ({"if", "first name"}).
std::string jq_pick_name(std::string_view name);

}  // namespace quillon
