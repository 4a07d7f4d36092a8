#pragma once
// The writer's number text into a caller's buffer, for loops that write many
// numbers without growing a string for each.

#include <cstddef>
#include <cstdint>

namespace quillon {

// Room for any number text (-1.2345678901234567e-308, 0.0000012345678901234567)
// or write_decimal text after a sign (0.0000012345678901234567891), with the
// slack their fixed-size copies write past the end.
constexpr std::size_t kMaxNumberText = 48;

// Writes number_text(value) at `out` and answers the end of it.
char* write_number_text(char* out, double value);

// The same layout for a positive decimal: `count` digits (no trailing zeros,
// at most 19) whose last has the power of ten `exponent`.
char* write_decimal(char* out, std::uint64_t digits, int count, int exponent);

}  // namespace quillon
