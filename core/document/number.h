#pragma once
// Decimal facts about JSON number texts, used to decide whether a number's
// source text must be kept beside its double (see Document::number_source).

#include <string_view>

namespace quillon {

// True when `text` follows the JSON number grammar exactly.
bool is_json_number(std::string_view text);

// True when the double's number text has the same decimal value as `source`
// (a JSON number text), so that writing the double loses nothing: "1.50" and
// "1e2" are exact, "12345678901234567890" and "1e400" are not.
bool number_text_is_exact(double value, std::string_view source);

// Reads a JSON number text as a double. Beyond the double range it answers
// the largest finite double of the sign; below the smallest, zero of the sign.
double json_number_value(std::string_view text);

}  // namespace quillon
