/*
 * Turns number text into a Decimal made of a sign, significant digits and a power-of-ten exponent,
 * so that equality, ordering, integer and multiple-of checks follow the digits as written rather
 * than their double rounding. Each helper takes a double with optional source text; without source
 * it uses the double directly where it can, otherwise the double's shortest decimal text.
 */
#include "core/common/decimal.h"

#include <charconv>
#include <cmath>

namespace quillon {

namespace {

// Clamp for exponents; the sum of two clamped values stays well inside int64.
constexpr std::int64_t kExponentLimit = 1'000'000'000'000'000LL;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::int64_t saturated_add(std::int64_t a, std::int64_t b) {
  std::int64_t sum = a + b;  // both stay within ±2·kExponentLimit
  if (sum > kExponentLimit) return kExponentLimit;
  if (sum < -kExponentLimit) return -kExponentLimit;
  return sum;
}

// (base^exp) mod m for m < 2^63.
std::uint64_t power_mod(std::uint64_t base, std::uint64_t exp, std::uint64_t m) {
  // 128-bit products keep b·b exact for m below 2^63; 1 % m gives 0 when m is 1.
  unsigned __int128 result = 1 % m, b = base % m;
  while (exp) {
    if (exp & 1) result = result * b % m;
    b = b * b % m;
    exp >>= 1;
  }
  return static_cast<std::uint64_t>(result);
}

}  // namespace

// Reads an optional sign, digits and point, then an optional exponent, stopping at the first other
// character. Example: "-0.0120e3" gives digits "120" with four fraction digits, exponent 3−4 = −1,
// then the trailing zero moves into the exponent: digits "12", exponent 0, negative.
Decimal decimal_from_text(std::string_view text) {
  Decimal d;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) d.negative = text[i++] == '-';
  std::int64_t fraction_digits = 0;
  bool in_fraction = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c == '.') {
      in_fraction = true;
      continue;
    }
    if (!is_digit(c)) break;
    if (in_fraction) ++fraction_digits;
    // Leading zeros are dropped but still count as fraction digits.
    if (d.digits.empty() && c == '0') continue;
    d.digits.push_back(c);
  }
  std::int64_t exp = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negative_exp = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative_exp = text[i++] == '-';
    // Once the exponent reaches the clamp, further digits are consumed without changing it.
    for (; i < text.size() && is_digit(text[i]); ++i)
      if (exp < kExponentLimit) exp = exp * 10 + (text[i] - '0');
    if (exp > kExponentLimit) exp = kExponentLimit;
    if (negative_exp) exp = -exp;
  }
  d.exponent = saturated_add(exp, -std::min(fraction_digits, kExponentLimit));
  std::size_t end = d.digits.size();
  while (end > 0 && d.digits[end - 1] == '0') --end;
  d.exponent = saturated_add(d.exponent, static_cast<std::int64_t>(d.digits.size() - end));
  d.digits.resize(end);
  // Every spelling of zero, such as "-0.00e5", ends positive with exponent 0, so zeros compare
  // equal.
  if (d.digits.empty()) {
    d.negative = false;
    d.exponent = 0;
  }
  return d;
}

Decimal decimal_of_number(double value, std::string_view source) {
  // Source text wins; otherwise the shortest text that round-trips the double is parsed.
  if (!source.empty()) return decimal_from_text(source);
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (error != std::errc()) return Decimal{};
  return decimal_from_text(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

int compare_decimals(const Decimal& a, const Decimal& b) {
  if (a.is_zero() && b.is_zero()) return 0;
  int sign_a = a.is_zero() ? 0 : (a.negative ? -1 : 1);
  int sign_b = b.is_zero() ? 0 : (b.negative ? -1 : 1);
  if (sign_a != sign_b) return sign_a < sign_b ? -1 : 1;
  // Same sign, both non-zero: compare magnitudes, then flip for negatives.
  // The position of the leading digit is exponent + number of digits.
  std::int64_t top_a = a.exponent + static_cast<std::int64_t>(a.digits.size());
  std::int64_t top_b = b.exponent + static_cast<std::int64_t>(b.digits.size());
  int magnitude = 0;
  // Example: 1.5 is "15"·10^−1 with top 1 and 20 is "2"·10^1 with top 2, so 20 is larger; with
  // equal tops a shorter prefix ("12" against "125") stands for trailing zeros and sorts first.
  if (top_a != top_b) {
    magnitude = top_a < top_b ? -1 : 1;
  } else {
    int c = a.digits.compare(b.digits);  // same leading position: digit strings decide
    magnitude = c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  return sign_a < 0 ? -magnitude : magnitude;
}

bool numbers_equal(double a, std::string_view a_source, double b, std::string_view b_source) {
  if (a_source.empty() && b_source.empty()) return a == b;
  return compare_decimals(decimal_of_number(a, a_source), decimal_of_number(b, b_source)) == 0;
}

int compare_numbers(double a, std::string_view a_source, double b, std::string_view b_source) {
  if (a_source.empty() && b_source.empty()) return a < b ? -1 : (a > b ? 1 : 0);
  return compare_decimals(decimal_of_number(a, a_source), decimal_of_number(b, b_source));
}

bool number_is_integer(double value, std::string_view source) {
  if (source.empty()) return std::isfinite(value) && std::trunc(value) == value;
  return decimal_from_text(source).is_integer();
}

bool number_is_multiple_of(double value, std::string_view value_source, double divisor,
                           std::string_view divisor_source) {
  Decimal m = decimal_of_number(divisor, divisor_source);
  if (m.is_zero()) return false;
  Decimal v = decimal_of_number(value, value_source);
  if (v.is_zero()) return true;
  // With at most 18 digits b stays below 10^18, so r·10+9 fits uint64. Example: 300 is "3"·10^2
  // and 6 is "6"·10^0: r = 3, shift 2, 10^2 mod 6 = 4, 3·4 mod 6 = 0, so a multiple.
  if (m.digits.size() <= 18) {
    // v = a·10^p and m = b·10^q with a and b free of trailing zeros, so b·10^q
    // divides a·10^p exactly when p >= q and b divides a·10^(p-q).
    if (v.exponent < m.exponent) return false;
    std::uint64_t b = 0;
    for (char c : m.digits) b = b * 10 + static_cast<std::uint64_t>(c - '0');
    std::uint64_t r = 0;
    for (char c : v.digits) r = (r * 10 + static_cast<std::uint64_t>(c - '0')) % b;
    auto shift = static_cast<std::uint64_t>(v.exponent - m.exponent);
    r = static_cast<std::uint64_t>(static_cast<unsigned __int128>(r) * power_mod(10, shift, b) % b);
    return r == 0;
  }
  // Longer divisors use the double quotient, accepted within a relative tolerance of 1e-9.
  double quotient = value / divisor;
  if (!std::isfinite(quotient)) return false;
  return std::fabs(quotient - std::round(quotient)) <= 1e-9 * std::fabs(quotient);
}

}  // namespace quillon
