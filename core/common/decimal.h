#pragma once
// Exact decimal values of JSON numbers. A Document number is a double plus,
// when the double would change its value, the number's source text; comparing
// the decimal values keeps 64-bit ids that differ apart while 1, 1.0 and 1e0
// stay equal.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillon {

// digits × 10^exponent, with no leading or trailing zeros in `digits`; zero
// has no digits and is never negative.
struct Decimal {
  bool negative = false;
  std::string digits;
  std::int64_t exponent = 0;

  bool is_zero() const { return digits.empty(); }
  bool is_integer() const { return digits.empty() || exponent >= 0; }
};

// Reads a number text in JSON form or in the scientific form of std::to_chars
// ("1.5e+20"); the grammar is assumed valid. Exponents are saturated far
// beyond anything a double or a sane text could need.
Decimal decimal_from_text(std::string_view text);

// The exact value a Document number stands for: its kept source text when
// there is one, otherwise the shortest text of the double.
Decimal decimal_of_number(double value, std::string_view source);

// -1, 0 or 1.
int compare_decimals(const Decimal& a, const Decimal& b);

// Exact comparison of two Document numbers (double plus optional source text).
// Doubles alone decide when neither has a source, which is the common case.
bool numbers_equal(double a, std::string_view a_source, double b, std::string_view b_source);
int compare_numbers(double a, std::string_view a_source, double b, std::string_view b_source);

// True when the number has no fractional part (1.0 and 1e400 do, 2.5 does not).
bool number_is_integer(double value, std::string_view source);

// True when `value` is an integer multiple of `divisor` in exact decimal
// arithmetic (19.99 of 0.01 and 0.3 of 0.1 are). A zero divisor divides
// nothing. For divisors of more than 18 significant digits the quotient of
// the doubles decides, within a relative tolerance of 1e-9.
bool number_is_multiple_of(double value, std::string_view value_source, double divisor,
                           std::string_view divisor_source);

}  // namespace quillon
