#pragma once
// The query panel's small JSONPath builder: a field of the first record, a
// condition and a value become an expression.

#include <string>
#include <string_view>
#include <vector>

#include "core/document/document.h"

namespace quillon {

// The member names, in order, at most 30, of the root object, or of the first
// element when the root is an array; none otherwise.
std::vector<std::string> jsonpath_builder_fields(const Document& doc);

// operator: "exists" ($..F), "eq" ($[?(@.F=="V")]), "gt" ($[?(@.F>V)], 0 when
// V is empty) or "contains" ($[?(@.F=~/V/i)], . when V is empty); anything
// else counts as "exists". A field that is not a plain name is written in
// brackets (['first name']); the value is escaped so that the expression
// means what was typed.
std::string build_jsonpath(std::string_view field, std::string_view op, std::string_view value);

}  // namespace quillon
