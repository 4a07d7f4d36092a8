#pragma once
// Identity of values for `enum`, `const` and `uniqueItems`: two values are the
// same when they are the same JSON value: objects with the same members in
// any order, arrays element by element, numbers by exact decimal value (so 1
// and 1.0 match while two 64-bit ids that differ in the last digit do not).
// Iterative.

#include <cstdint>

#include "core/document/document.h"

namespace quillon {

bool same_value(const Document& a, NodeId a_node, const Document& b, NodeId b_node);

// A hash consistent with same_value.
std::uint64_t value_hash(const Document& doc, NodeId node);

}  // namespace quillon
