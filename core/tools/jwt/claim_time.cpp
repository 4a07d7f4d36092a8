#include "core/tools/jwt/claim_time.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/common/text.h"
#include "core/common/utc_time.h"

namespace quillon {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int radix_digit(char c, int radix) {
  int v;
  if (c >= '0' && c <= '9') v = c - '0';
  else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  else return -1;
  return v < radix ? v : -1;
}

// 0x, 0o, 0b integers: no sign, at least one digit. Only the leading 64 bits
// matter to a double; the rest count as a power of two.
std::optional<double> read_prefixed_integer(std::string_view digits, int radix) {
  if (digits.empty()) return std::nullopt;
  const int bits_per_digit = radix == 16 ? 4 : radix == 8 ? 3 : 1;
  std::uint64_t value = 0;
  long extra_bits = 0;
  for (char c : digits) {
    int d = radix_digit(c, radix);
    if (d < 0) return std::nullopt;
    if (extra_bits > 0 || value >> (64 - bits_per_digit)) {
      extra_bits += bits_per_digit;
    } else {
      value = value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(d);
    }
  }
  double result = std::ldexp(static_cast<double>(value), static_cast<int>(std::min(extra_bits, 4096L)));
  if (!std::isfinite(result)) return std::nullopt;
  return result;
}

// [+-] (digits [. digits] | . digits) [(e|E) [+-] digits], checked by hand so
// that nothing else (hex floats, "inf", "nan") slips through to from_chars.
bool is_decimal_literal(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t int_digits = 0, frac_digits = 0;
  while (i < s.size() && is_digit(s[i])) ++i, ++int_digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && is_digit(s[i])) ++i, ++frac_digits;
  }
  if (int_digits + frac_digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t exp_digits = 0;
    while (i < s.size() && is_digit(s[i])) ++i, ++exp_digits;
    if (exp_digits == 0) return false;
  }
  return i == s.size();
}

// For a literal from_chars found out of range: whether it overflows (true)
// or underflows to zero (false), from the position of its first significant
// digit and its exponent.
bool overflows(std::string_view s) {
  std::size_t i = (s[0] == '+' || s[0] == '-') ? 1 : 0;
  long magnitude = 0;  // decimal exponent of the first significant digit, plus one
  bool seen = false, after_point = false;
  for (; i < s.size() && s[i] != 'e' && s[i] != 'E'; ++i) {
    if (s[i] == '.') {
      after_point = true;
      continue;
    }
    if (!seen && s[i] != '0') seen = true;
    if (!after_point && seen) ++magnitude;
    if (after_point && !seen) --magnitude;
  }
  long exponent = 0;
  if (i < s.size()) {
    ++i;
    bool negative = s[i] == '-';
    if (s[i] == '+' || s[i] == '-') ++i;
    for (; i < s.size(); ++i) exponent = std::min(exponent * 10 + (s[i] - '0'), 100000000L);
    if (negative) exponent = -exponent;
  }
  return magnitude + exponent > 0;
}

}  // namespace

std::optional<double> read_time_number(std::string_view text) {
  std::string_view s = trim(text);
  if (s.empty()) return std::nullopt;
  if (s.size() > 2 && s[0] == '0') {
    char p = s[1];
    if (p == 'x' || p == 'X') return read_prefixed_integer(s.substr(2), 16);
    if (p == 'o' || p == 'O') return read_prefixed_integer(s.substr(2), 8);
    if (p == 'b' || p == 'B') return read_prefixed_integer(s.substr(2), 2);
  }
  if (!is_decimal_literal(s)) return std::nullopt;  // also refuses "Infinity": never a finite time
  std::string_view unsigned_part = s[0] == '+' || s[0] == '-' ? s.substr(1) : s;
  double value = 0;
  auto [end, error] = std::from_chars(unsigned_part.data(), unsigned_part.data() + unsigned_part.size(), value);
  if (error == std::errc::result_out_of_range) {
    if (overflows(s)) return std::nullopt;
    value = 0;
  } else if (error != std::errc() || end != unsigned_part.data() + unsigned_part.size()) {
    return std::nullopt;
  }
  if (s[0] == '-') value = -value;
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<double> claim_seconds(const Document& doc, NodeId value) {
  switch (doc.kind(value)) {
    case Kind::Number: {
      // A kept source text means the double is not exact; beyond the double
      // range it is no finite time at all.
      const std::string source = doc.number_source(value);
      if (!source.empty()) return read_time_number(source);
      double seconds = doc.number(value);
      if (!std::isfinite(seconds)) return std::nullopt;
      return seconds;
    }
    case Kind::String:
      return read_time_number(doc.string(value));
    default:
      return std::nullopt;
  }
}

std::optional<std::string> utc_text(double seconds) {
  double ms = seconds * 1000.0;
  if (!std::isfinite(ms) || std::fabs(ms) > 8.64e15) return std::nullopt;
  return iso_utc_text(static_cast<std::int64_t>(std::trunc(ms)));
}

}  // namespace quillon
