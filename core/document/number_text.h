#pragma once
// The writer's number text into a caller's buffer, for loops that write many
// numbers without growing a string for each.

#include <cstddef>

namespace quillon {

// Enough room for any number text (-1.2345678901234567e-308, 0.0000012345678901234567).
constexpr std::size_t kMaxNumberText = 32;

// Writes number_text(value) at `out` and answers the end of it.
char* write_number_text(char* out, double value);

}  // namespace quillon
