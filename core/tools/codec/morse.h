#pragma once
// Morse code: International Morse (ITU-R M.1677-1) for A-Z and 0-9, common
// codes for punctuation, "/" for a space.

#include <optional>
#include <string>
#include <string_view>

namespace quillon {

// The code for one character (upper-case letters only), if it has one.
std::optional<std::u16string_view> morse_code(char16_t character);
// The character whose code this is, if any ("/" gives a space).
std::optional<char16_t> morse_character(std::u16string_view code);

// Upper-cases the text (full Unicode case mapping), replaces each unit by its
// code or leaves it unchanged, and joins the results with single spaces.
std::u16string morse_encode(std::u16string_view text);
// Splits at runs of white space, replaces each piece that is a code by its
// character and leaves the others unchanged, joined with nothing between.
std::u16string morse_decode(std::u16string_view text);

}  // namespace quillon
