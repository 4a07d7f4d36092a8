#pragma once
// The codecs work on UTF-16 code units, as the interface's texts are; the rest
// of the core holds text as UTF-8 (WTF-8 where a lone surrogate must survive).
// These convert between the two without losing a unit.

#include <cstdint>
#include <string>
#include <string_view>

namespace quillon {

// Appends one code point as its unit, or its surrogate pair past U+FFFF.
inline void append_utf16(std::u16string& out, std::uint32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

// WTF-8 (or UTF-8) to code units. A WTF-8 lone surrogate becomes that unit;
// bytes that are not UTF-8 become U+FFFD, one per maximal ill-formed subpart.
std::u16string to_utf16_units(std::string_view wtf8);

// Code units to WTF-8: surrogate pairs become their character, lone surrogates
// their three-byte WTF-8 form.
std::string from_utf16_units(std::u16string_view units);

// Bytes read as UTF-8 the way a browser's TextDecoder reads them: malformed
// sequences (encoded surrogates included) become U+FFFD. Always valid UTF-8.
std::string utf8_lossy(std::string_view bytes);

// The program's wide white space: tab, LF, VT, FF, CR, space, U+00A0, U+FEFF,
// the Unicode space separators, U+2028 and U+2029.
bool is_wide_space(char16_t unit);

}  // namespace quillon
