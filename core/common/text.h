#pragma once
// Text helpers shared by every module. Strings are UTF-8, or WTF-8 where a
// JSON text carried an unpaired surrogate escape; lengths that users see are
// counted in UTF-16 code units.

#include <cstddef>
#include <string>
#include <string_view>

namespace quillon {

// Number of UTF-16 code units the text would take (a character outside the
// Basic Multilingual Plane counts two; a WTF-8 lone surrogate counts one).
std::size_t utf16_length(std::string_view text);

// UTF-16 units of the character a byte starts: 2 for a four-byte lead, 0 for a
// continuation byte, else 1. Summed over a text, that is utf16_length.
inline std::size_t utf16_units_of_lead(unsigned char c) {
  if ((c & 0xC0) == 0x80) return 0;
  return c >= 0xF0 ? 2 : 1;
}

// The first `units` UTF-16 code units of the text, never splitting a character
// (a surrogate pair that would be split is left out whole).
std::string_view utf16_prefix(std::string_view text, std::size_t units);

// White space in the program's wide sense: tab, LF, VT, FF, CR, space, U+00A0,
// U+FEFF, the Unicode space separators (Zs), U+2028 and U+2029.
bool is_blank(std::string_view text);
// Byte length of the white-space character at text[pos], or 0 when the
// character there is not white space (or pos is at the end).
std::size_t white_space_at(std::string_view text, std::size_t pos);
std::string_view trim(std::string_view text);

// True when the bytes are valid UTF-8 (surrogate code points refused).
bool is_valid_utf8(std::string_view text);
// The offset of the first byte that does not begin a valid UTF-8 sequence
// there (by the same rules), or text.size() when there is none.
std::size_t first_invalid_utf8(std::string_view text);

}  // namespace quillon
