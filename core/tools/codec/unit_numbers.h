#pragma once
// Schemes that write each UTF-16 code unit as a number: decimal (ascii),
// base 2 (binary), base 16 (hex) separated by spaces, and \uXXXX escapes.

#include <string>
#include <string_view>

namespace quillon {

// Every unit in `radix` (10, 2 or 16; lower-case digits), left-padded with
// zeros to `min_digits`, joined by single spaces.
std::u16string units_to_numbers(std::u16string_view text, unsigned radix, std::size_t min_digits);

// The text split at runs of white space; each piece gives one unit: the
// integer at its start in `radix` (optional sign; for 16 an optional 0x),
// taken modulo 65536, or U+0000 when the piece has no leading digits. Digits
// are reduced one at a time, so a run of any length is read exactly.
std::u16string numbers_to_units(std::u16string_view text, unsigned radix);

// \u and four lower-case hex digits for every unit, nothing between.
std::u16string units_to_escapes(std::u16string_view text);
// Every \u followed by four hex digits (either case) becomes that unit.
std::u16string escapes_to_units(std::u16string_view text);

}  // namespace quillon
