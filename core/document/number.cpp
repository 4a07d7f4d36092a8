#include "core/document/number.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "core/document/digits.h"
#include "core/document/number_text.h"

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


// Powers of ten that doubles hold exactly.
constexpr double kExactPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// 10^-10 .. 10^40 as the nearest doubles, for finding a value's decade.
constexpr double kDecade[] = {1e-10, 1e-9, 1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,
                              1e3,   1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                              1e16,  1e17, 1e18, 1e19, 1e20, 1e21, 1e22, 1e23, 1e24, 1e25, 1e26, 1e27, 1e28,
                              1e29,  1e30, 1e31, 1e32, 1e33, 1e34, 1e35, 1e36, 1e37, 1e38, 1e39, 1e40};
constexpr double kTwo53 = 9007199254740992.0;

int digit_count(std::uint64_t v) {
  int n = 1;
  while (n < 20 && v >= kPow10u[n]) ++n;
  return n;
}

// Shortest digits through std::to_chars ("d.ddde+xx"), for every double.
ShortestDecimal shortest_by_to_chars(double positive) {
  char buffer[64];
  auto res = std::to_chars(buffer, buffer + sizeof buffer, positive, std::chars_format::scientific);
  const char* end = res.ptr;
  ShortestDecimal d{static_cast<std::uint64_t>(buffer[0] - '0'), 0, 1};
  const char* p = buffer + 1;
  if (*p == '.') {
    ++p;
    const char* e = p;
    while (*e != 'e') ++e;
    int fraction = static_cast<int>(e - p);
    for (; e - p >= 8; p += 8) d.digits = d.digits * 100000000 + eight_digits_value(p);
    for (; p < e; ++p) d.digits = d.digits * 10 + static_cast<unsigned>(*p - '0');
    d.count += fraction;
    d.exponent = -fraction;
  }
  ++p;  // 'e'
  bool negative_exp = *p++ == '-';
  int exp = 0;
  for (; p < end; ++p) exp = exp * 10 + (*p - '0');
  d.exponent += negative_exp ? -exp : exp;
  return d;
}

// 5^0 .. 5^22, each below 2^52.
constexpr std::uint64_t kPow5[] = {1ull,
                                   5ull,
                                   25ull,
                                   125ull,
                                   625ull,
                                   3125ull,
                                   15625ull,
                                   78125ull,
                                   390625ull,
                                   1953125ull,
                                   9765625ull,
                                   48828125ull,
                                   244140625ull,
                                   1220703125ull,
                                   6103515625ull,
                                   30517578125ull,
                                   152587890625ull,
                                   762939453125ull,
                                   3814697265625ull,
                                   19073486328125ull,
                                   95367431640625ull,
                                   476837158203125ull,
                                   2384185791015625ull};

using u128 = unsigned __int128;

int bit_length(u128 v) {
  auto high = static_cast<std::uint64_t>(v >> 64);
  if (high) return 128 - __builtin_clzll(high);
  auto low = static_cast<std::uint64_t>(v);
  return low ? 64 - __builtin_clzll(low) : 0;
}

// value × 2^exp2 for value > 0 rounded to 53 bits, to nearest, ties to even;
// `sticky` says that non-zero bits below `value` were cut off. The result is
// in the normal range for every use here.
double round_to_double(u128 value, int exp2, bool sticky) {
  int shift = bit_length(value) - 53;
  std::uint64_t mantissa;
  if (shift <= 0) {
    mantissa = static_cast<std::uint64_t>(value) << -shift;  // sticky is always false here
  } else {
    mantissa = static_cast<std::uint64_t>(value >> shift);
    u128 rest = value & ((static_cast<u128>(1) << shift) - 1);
    u128 half = static_cast<u128>(1) << (shift - 1);
    if (rest > half || (rest == half && (sticky || (mantissa & 1)))) {
      if (++mantissa == (1ull << 53)) {
        mantissa >>= 1;
        ++shift;
      }
    }
  }
  // mantissa in [2^52, 2^53): value = mantissa × 2^(shift + exp2)
  int e = shift + exp2 + 52;
  std::uint64_t bits = (static_cast<std::uint64_t>(e + 1023) << 52) | (mantissa & ((1ull << 52) - 1));
  double out;
  std::memcpy(&out, &bits, sizeof out);
  return out;
}

// The double nearest to w × 10^q, exactly as reading the text would give,
// for 0 < w < 10^19 and |q| <= 22, with 128-bit integer arithmetic.
double exact_decimal(std::uint64_t w, int q) {
  if (q >= 0) return round_to_double(static_cast<u128>(w) * kPow5[q], q, false);  // w·5^q·2^q
  // w / (5^k · 2^k): divide w, shifted far enough left for 55 quotient bits,
  // by 5^k and keep the remainder as the sticky bit.
  const int k = -q;
  const std::uint64_t d = kPow5[k];
  int sh = 56 + (64 - __builtin_clzll(d)) - (64 - __builtin_clzll(w));
  if (sh < 0) sh = 0;
  u128 n = static_cast<u128>(w) << sh;
  // The quotient has at most 57 bits, so a 128-by-64-bit division does.
  std::uint64_t quotient, remainder;
#if defined(__x86_64__)
  __asm__("divq %4"
          : "=a"(quotient), "=d"(remainder)
          : "a"(static_cast<std::uint64_t>(n)), "d"(static_cast<std::uint64_t>(n >> 64)), "rm"(d));
#else
  quotient = static_cast<std::uint64_t>(n / d);
  remainder = static_cast<std::uint64_t>(n - static_cast<u128>(quotient) * d);
#endif
  return round_to_double(quotient, -sh - k, remainder != 0);
}

#if defined(__x86_64__) && defined(__LDBL_MANT_DIG__) && __LDBL_MANT_DIG__ == 64
// 10^0 .. 10^27, all exact in the 64-bit significand of x87 extended
// precision (5^27 < 2^64).
constexpr long double kExactPow10Extended[] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
    1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};

// The extended operations round to 64 bits only under the usual x87
// precision control; a process that lowered it gets the exact way.
bool extended_is_wide() {
  volatile long double one = 1.0L;
  volatile long double tiny = 0x1p-60L;
  return one + tiny != one;
}
const bool kExtendedIsWide = extended_is_wide();

// w × 10^q with one correctly rounded extended operation, then rounded to a
// double. The two roundings agree unless the extended result sits within one
// of its units of a point halfway between doubles; then it answers false.
inline bool extended_decimal(std::uint64_t w, int q, double& out) {
  if (!kExtendedIsWide) return false;
  long double x = static_cast<long double>(w);
  x = q >= 0 ? x * kExactPow10Extended[q] : x / kExactPow10Extended[-q];
  std::uint64_t significand;
  std::memcpy(&significand, &x, sizeof significand);  // the explicit 64-bit significand
  // The 11 bits below a double's last bit: 0x400 is the halfway point.
  const unsigned low = static_cast<unsigned>(significand & 0x7FF);
  if (low >= 0x3FF && low <= 0x401) return false;
  out = static_cast<double>(x);
  return true;
}

// For a decimal d × 10^q (16 or 17 digits, |q| <= 22) that reads as the
// double v: whether d is the decimal of its length nearest to v, which is
// what the shortest text gives when no shorter decimal reads as v. Measured
// as |d − v × 10^−q| against one half, in extended precision, whose error
// here stays under 0.004; answers false when that is too close to call.
inline bool nearest_of_its_length(std::uint64_t d, int q, double v, bool& nearest) {
  if (!kExtendedIsWide) return false;
  long double y = static_cast<long double>(v);
  y = q <= 0 ? y * kExactPow10Extended[-q] : y / kExactPow10Extended[q];
  long double distance = static_cast<long double>(d) - y;
  if (distance < 0) distance = -distance;
  if (distance < 0.49L) nearest = true;
  else if (distance > 0.51L) nearest = false;
  else return false;
  return true;
}
#else
inline bool extended_decimal(std::uint64_t, int, double&) { return false; }
inline bool nearest_of_its_length(std::uint64_t, int, double, bool&) { return false; }
#endif

// The double nearest to w × 10^q for 0 < w < 10^19 and |q| <= 22.
double nearest_double(std::uint64_t w, int q) {
  double out;
  if (extended_decimal(w, q, out)) return out;
  return exact_decimal(w, q);
}

}  // namespace

// A double has at most one decimal of 15 or fewer significant digits that
// reads back as it (in the normal range such decimals lie further apart than
// a double's rounding interval), and when there is one it is the shortest.
// So: round the value to 15 digits with one exact-operand multiplication or
// division, check that it reads back, and only otherwise ask std::to_chars.
ShortestDecimal shortest_decimal(double a) {
  std::uint64_t bits;
  std::memcpy(&bits, &a, sizeof bits);
  int e2 = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
  if (e2 >= -27 && e2 <= 120) {
    int e10 = (e2 * 78913) >> 18;  // floor(e2 · log10 2): the decade, or one below it
    if (a >= kDecade[e10 + 1 + 10]) ++e10;
    int s = 14 - e10;
    if (s >= -22 && s <= 22) {
      double scaled = s >= 0 ? a * kExactPow10[s] : a / kExactPow10[-s];
      if (scaled < kTwo53) {
        auto m = static_cast<std::uint64_t>(scaled);
        if (scaled - static_cast<double>(m) >= 0.5) ++m;
        double back = s >= 0 ? static_cast<double>(m) / kExactPow10[s] : static_cast<double>(m) * kExactPow10[-s];
        if (back == a && m != 0) {
          int exponent = -s;
          while (m % 10000 == 0) {
            m /= 10000;
            exponent += 4;
          }
          while (m % 10 == 0) {
            m /= 10;
            ++exponent;
          }
          int count = digit_count(m);
          if (count <= 15) return {m, exponent, count};
        }
      }
    }
  }
  return shortest_by_to_chars(a);
}

double scanned_number_value(const ScannedNumber& n, std::string_view text, bool& keep_source) {
  if (n.count > 19) {
    double value = json_number_value(text);
    keep_source = !number_text_is_exact(value, text);
    return value;
  }
  if (n.count == 0) {
    keep_source = false;
    return n.negative ? -0.0 : 0.0;
  }
  // One operation on exact operands rounds correctly, as reading the text would.
  double value;
  const int e = n.exponent;
  const auto d = n.digits;
  if (d <= 9007199254740992ull && e >= -22 && e <= 22) {
    value = e >= 0 ? static_cast<double>(d) * kExactPow10[e] : static_cast<double>(d) / kExactPow10[-e];
  } else if (e > 22 && e - 22 <= 16 && d <= 9007199254740992ull / kPow10u[e - 22]) {
    value = static_cast<double>(d * kPow10u[e - 22]) * 1e22;
  } else if (e >= -22 && e <= 22) {
    value = nearest_double(d, e);  // more digits than a double holds
  } else {
    value = std::fabs(json_number_value(text));
  }
  if (n.negative) value = -value;
  const int magnitude = e + n.count;
  if (n.count <= 15 && magnitude > -300 && magnitude < 300) {
    keep_source = false;  // DBL_DIG digits in the normal range survive
  } else if (n.count >= 18 || value == 0) {
    keep_source = true;  // no double's shortest text has this many digits
  } else {
    // 16 or 17 digits. When a decimal one digit shorter, next to this one,
    // reads as the same double, the shortest text is shorter than the source.
    // The nearer of the two first.
    const std::uint64_t below = d / 10;
    const std::uint64_t nearer = d % 10 >= 5 ? below + 1 : below;
    const std::uint64_t farther = d % 10 >= 5 ? below : below + 1;
    const double magnitude_value = std::fabs(value);
    const bool in_range = e >= -22 && e + 1 <= 22;
    if (in_range &&
        (nearest_double(nearer, e + 1) == magnitude_value || nearest_double(farther, e + 1) == magnitude_value)) {
      keep_source = true;
    } else if (bool nearest = false; in_range && nearest_of_its_length(d, e, magnitude_value, nearest)) {
      // Nothing shorter reads as this double (the decimals that do form one
      // run, and the run would hold one of the two above), so its shortest
      // text is the decimal of this length nearest to it.
      keep_source = !nearest;
    } else {
      ShortestDecimal back = shortest_decimal(magnitude_value);
      keep_source = back.digits != d || back.exponent != e;
    }
  }
  return value;
}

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
  SmallDecimal small = small_decimal_of(source);
  if (small.ok) {
    // Most texts: compare digit strings as integers, without allocating.
    long long magnitude = small.exponent + 20;
    if (small.digits < 1'000'000'000'000'000ull && magnitude > -280 && magnitude < 300) return true;
    if (value == 0) return small.digits == 0;
    ShortestDecimal back = shortest_decimal(std::fabs(value));
    return back.digits == small.digits && back.exponent == small.exponent && (value < 0) == small.negative;
  }
  Decimal src = decimal_of(source);
  // Up to 15 significant digits always survive a double within the normal
  // range (DBL_DIG), so most numbers need no conversion back.
  long long magnitude = src.exponent + static_cast<long long>(src.digits.size());
  if (src.digits.size() <= 15 && magnitude > -300 && magnitude < 300) return true;
  char buffer[64];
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

bool compact_decimal_of(std::string_view source, CompactDecimal& out) {
  SmallDecimal small = small_decimal_of(source);
  if (!small.ok || small.digits == 0 || small.exponent < -22 || small.exponent > 22) return false;
  out = {small.negative, small.digits, static_cast<int>(small.exponent)};
  return is_compact_text(out, source);
}

bool is_compact_text(const CompactDecimal& d, std::string_view source) {
  if (d.digits == 0 || d.digits >= 10000000000000000000ull || d.exponent < -22 || d.exponent > 22 ||
      source.size() > kMaxNumberText)
    return false;
  char text[kMaxNumberText];
  const char* end = write_compact_decimal(text, d);
  return static_cast<std::size_t>(end - text) == source.size() && std::memcmp(text, source.data(), source.size()) == 0;
}

double compact_decimal_value(const CompactDecimal& d) {
  double value = nearest_double(d.digits, d.exponent);
  return d.negative ? -value : value;
}

bool compact_decimal_is_exact(const CompactDecimal& d) {
  char text[kMaxNumberText];
  const char* end = write_compact_decimal(text, d);
  bool keep = false;
  scanned_number_value(ScannedNumber{d.negative, d.digits, digit_count(d.digits), d.exponent},
                       std::string_view(text, static_cast<std::size_t>(end - text)), keep);
  return !keep;
}

char* write_compact_decimal(char* out, const CompactDecimal& d) {
  if (d.negative) *out++ = '-';
  return write_decimal(out, d.digits, digit_count(d.digits), d.exponent);
}

}  // namespace quillon
