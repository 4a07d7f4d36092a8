#include "core/document/number.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace quillon {

namespace {

// A decimal value as significant digits (no leading or trailing zeros) and the
// power of ten of the last digit; zero has no digits.
struct Decimal {
  bool negative = false;
  std::string digits;
  long long exponent = 0;
};

bool digit(char c) { return c >= '0' && c <= '9'; }

// Reads mantissa and exponent from a number text in either JSON form or the
// scientific form of std::to_chars ("1.5e+20"). The grammar is assumed valid.
Decimal decimal_of(std::string_view text) {
  Decimal d;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) d.negative = text[i++] == '-';
  long long frac_digits = 0;
  bool in_frac = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c == '.') {
      in_frac = true;
    } else if (digit(c)) {
      if (!(d.digits.empty() && c == '0')) d.digits.push_back(c);
      if (in_frac) ++frac_digits;
    } else {
      break;
    }
  }
  long long exp = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool neg = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) neg = text[i++] == '-';
    for (; i < text.size() && digit(text[i]); ++i) {
      if (exp < 1'000'000'000'000LL) exp = exp * 10 + (text[i] - '0');
    }
    if (neg) exp = -exp;
  }
  d.exponent = exp - frac_digits;
  while (!d.digits.empty() && d.digits.back() == '0') {
    d.digits.pop_back();
    ++d.exponent;
  }
  if (d.digits.empty()) {
    d.negative = false;
    d.exponent = 0;
  }
  return d;
}

// The same as Decimal for texts of at most 19 significant digits, without
// allocating; `ok` is false for longer texts.
struct SmallDecimal {
  bool ok = true;
  bool negative = false;
  std::uint64_t digits = 0;
  long long exponent = 0;
};

SmallDecimal small_decimal_of(std::string_view text) {
  SmallDecimal d;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) d.negative = text[i++] == '-';
  int count = 0;
  long long frac_digits = 0;
  bool in_frac = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c == '.') {
      in_frac = true;
      continue;
    }
    if (!digit(c)) break;
    if (in_frac) ++frac_digits;
    if (count == 0 && c == '0') continue;
    if (++count > 19) {
      d.ok = false;
      return d;
    }
    d.digits = d.digits * 10 + static_cast<unsigned>(c - '0');
  }
  long long exp = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool neg = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) neg = text[i++] == '-';
    for (; i < text.size() && digit(text[i]); ++i)
      if (exp < 1'000'000'000'000LL) exp = exp * 10 + (text[i] - '0');
    if (neg) exp = -exp;
  }
  d.exponent = exp - frac_digits;
  if (d.digits == 0) {
    d.negative = false;
    d.exponent = 0;
    return d;
  }
  while (d.digits % 10 == 0) {
    d.digits /= 10;
    ++d.exponent;
  }
  return d;
}

}  // namespace

bool is_json_number(std::string_view t) {
  std::size_t i = 0, n = t.size();
  if (i < n && t[i] == '-') ++i;
  if (i >= n) return false;
  if (t[i] == '0') {
    ++i;
  } else if (t[i] >= '1' && t[i] <= '9') {
    while (i < n && digit(t[i])) ++i;
  } else {
    return false;
  }
  if (i < n && t[i] == '.') {
    ++i;
    if (i >= n || !digit(t[i])) return false;
    while (i < n && digit(t[i])) ++i;
  }
  if (i < n && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    if (i >= n || !digit(t[i])) return false;
    while (i < n && digit(t[i])) ++i;
  }
  return i == n;
}

bool number_text_is_exact(double value, std::string_view source) {
  if (!std::isfinite(value)) return false;
  char buffer[64];
  SmallDecimal small = small_decimal_of(source);
  if (small.ok) {
    // Most texts: compare digit strings as integers, without allocating.
    long long magnitude = small.exponent + 20;
    if (small.digits < 1'000'000'000'000'000ull && magnitude > -280 && magnitude < 300) return true;
    auto res = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    SmallDecimal back = small_decimal_of(std::string_view(buffer, res.ptr - buffer));
    return back.ok && back.digits == small.digits && back.exponent == small.exponent && back.negative == small.negative;
  }
  Decimal src = decimal_of(source);
  // Up to 15 significant digits always survive a double within the normal
  // range (DBL_DIG), so most numbers need no conversion back.
  long long magnitude = src.exponent + static_cast<long long>(src.digits.size());
  if (src.digits.size() <= 15 && magnitude > -300 && magnitude < 300) return true;
  auto res = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  Decimal back = decimal_of(std::string_view(buffer, res.ptr - buffer));
  return back.digits == src.digits && back.exponent == src.exponent && back.negative == src.negative;
}

double json_number_value(std::string_view text) {
  double value = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  auto res = std::from_chars(first, last, value);
  bool negative = !text.empty() && text[0] == '-';
  if (res.ec == std::errc::result_out_of_range || !std::isfinite(value)) {
    Decimal d = decimal_of(text);
    if (d.digits.empty()) return negative ? -0.0 : 0.0;
    long long magnitude = d.exponent + static_cast<long long>(d.digits.size());
    if (magnitude > 0) {
      double max = std::numeric_limits<double>::max();
      return negative ? -max : max;
    }
    return negative ? -0.0 : 0.0;
  }
  return value;
}

}  // namespace quillon
