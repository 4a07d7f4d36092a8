#pragma once
// Decimal facts about JSON number texts, used to decide whether a number's
// source text must be kept beside its double (see Document::number_source),
// and the shortest decimal digits of a double, shared by that decision and
// the writer's number text.

#include <cstdint>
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

// The shortest decimal that reads back as a positive finite double:
// value ≈ digits × 10^exponent, `digits` without trailing zeros, `count` of
// them (at most 17). The same digits as std::to_chars gives.
struct ShortestDecimal {
  std::uint64_t digits;
  int exponent;
  int count;
};
ShortestDecimal shortest_decimal(double positive);

// A JSON number text already scanned by the parser: its significant digits
// (leading zeros skipped, trailing zeros removed) as an integer and the power
// of ten of the last one. Valid only when `count` <= 19.
struct ScannedNumber {
  bool negative;
  std::uint64_t digits;  // 0 for zero
  int count;             // significant digits in `digits`
  int exponent;
};

// The double of a scanned number and whether its source text must be kept;
// the same answers as json_number_value and number_text_is_exact on the text.
// `text` is the number's source, read when the fast ways do not decide.
double scanned_number_value(const ScannedNumber& n, std::string_view text, bool& keep_source);

}  // namespace quillon
