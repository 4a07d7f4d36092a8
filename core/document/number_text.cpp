// Number text to the JavaScript rules: shortest round-trip digits, plain
// notation for magnitudes in [1e-6, 1e21), exponent notation with a sign
// outside it.
#include "core/document/number_text.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/document/digits.h"
#include "core/document/number.h"
#include "core/document/write.h"

namespace quillon {

namespace {

constexpr char kTwoDigits[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes v's decimal digits ending just before `end`, two at a time; answers
// their start.
char* digits_backwards(char* end, std::uint64_t v) {
  while (v >= 100000000) {
    end -= 8;
    write_eight_digits(end, static_cast<std::uint32_t>(v % 100000000));
    v /= 100000000;
  }
  while (v >= 100) {
    end -= 2;
    std::memcpy(end, kTwoDigits + (v % 100) * 2, 2);
    v /= 100;
  }
  if (v >= 10) {
    end -= 2;
    std::memcpy(end, kTwoDigits + v * 2, 2);
  } else {
    *--end = static_cast<char>('0' + v);
  }
  return end;
}

char* write_unsigned(char* out, std::uint64_t v) {
  char buf[20];
  char* start = digits_backwards(buf + sizeof buf, v);
  std::size_t n = static_cast<std::size_t>(buf + sizeof buf - start);
  std::memcpy(out, start, n);
  return out + n;
}

}  // namespace

char* write_number_text(char* out, double value) {
  if (!std::isfinite(value)) {
    std::memcpy(out, "null", 4);
    return out + 4;
  }
  if (value == 0) {
    *out = '0';
    return out + 1;
  }
  if (value < 0) {
    *out++ = '-';
    value = -value;
  }
  // Integers that fit comfortably print directly (the common case).
  if (value < 1e15 && value == std::trunc(value)) return write_unsigned(out, static_cast<std::uint64_t>(value));

  ShortestDecimal d = shortest_decimal(value);
  return write_decimal(out, d.digits, d.count, d.exponent);
}

char* write_decimal(char* out, std::uint64_t digit_value, int count, int exponent) {
  // The digits go to a buffer longer than any run of them, so that each part
  // is moved with one fixed-size copy (no call): the copies may write past
  // the text's end, within the room the caller gives (kMaxNumberText).
  char digits[40];
  const int k = count;
  digits_backwards(digits + k, digit_value);
  const int n = exponent + k;  // value = 0.digits × 10^n
  if (k <= n && n <= 21) {
    std::memcpy(out, digits, 20);
    out += k;
    std::memset(out, '0', n - k);
    out += n - k;
  } else if (0 < n && n <= 21) {
    std::memcpy(out, digits, 20);
    out += n;
    *out++ = '.';
    std::memcpy(out, digits + n, 20);
    out += k - n;
  } else if (-6 < n && n <= 0) {
    *out++ = '0';
    *out++ = '.';
    std::memset(out, '0', -n);
    out += -n;
    std::memcpy(out, digits, 20);
    out += k;
  } else {
    *out++ = digits[0];
    if (k > 1) {
      *out++ = '.';
      std::memcpy(out, digits + 1, 20);
      out += k - 1;
    }
    *out++ = 'e';
    *out++ = n - 1 >= 0 ? '+' : '-';
    out = write_unsigned(out, static_cast<std::uint64_t>(n - 1 >= 0 ? n - 1 : 1 - n));
  }
  return out;
}

void append_number_text(std::string& out, double value) {
  char buf[kMaxNumberText];
  out.append(buf, write_number_text(buf, value));
}

std::string number_text(double value) {
  std::string out;
  append_number_text(out, value);
  return out;
}

}  // namespace quillon
