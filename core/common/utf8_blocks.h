#pragma once
// UTF-8 checked sixteen bytes at a time with SSSE3 table lookups, for runs of
// text in other scripts, where a byte-by-byte check is slow. It finds how far
// the text is surely valid; first_invalid_utf8 (text.h) checks the rest, and
// finds the place of a fault, byte by byte.

#include <cstddef>

namespace quillon {

// Whether this CPU can run valid_utf8_blocks (asked once).
bool utf8_blocks_available();
// A character boundary j <= n such that the bytes before it are valid UTF-8
// (surrogate code points refused): past the whole blocks' last complete
// character, or 0 when the blocks hold a fault. Only where
// utf8_blocks_available().
std::size_t valid_utf8_prefix(const unsigned char* s, std::size_t n);

}  // namespace quillon
