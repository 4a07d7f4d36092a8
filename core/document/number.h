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

// A kept number text in compact form: exactly the writer's layout (see
// write_decimal) of a decimal of at most 19 digits whose exponent lies within
// ±22, so that the text can be made again from the decimal and the double
// found from it exactly. Most kept texts (17-digit coordinates, 64-bit ids)
// are such.
struct CompactDecimal {
  bool negative;
  std::uint64_t digits;  // no trailing zeros
  int exponent;          // of the last digit, -22..22
};
bool compact_decimal_of(std::string_view source, CompactDecimal& out);
// Whether `source` is the compact form's text of `d` (already read from it).
bool is_compact_text(const CompactDecimal& d, std::string_view source);
double compact_decimal_value(const CompactDecimal& d);
// Whether the decimal's double has the same number text (so that the text
// need not be kept).
bool compact_decimal_is_exact(const CompactDecimal& d);
// Writes the text at `out` (kMaxNumberText bytes of room) and answers its end.
char* write_compact_decimal(char* out, const CompactDecimal& d);

}  // namespace quillon
