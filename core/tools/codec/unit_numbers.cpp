#include "core/tools/codec/unit_numbers.h"

#include <cstdint>

#include "core/tools/codec/utf16_units.h"

namespace quillon {

namespace {

constexpr char kDigits[] = "0123456789abcdef";

// Letters count as digits 10 and up in either case, and a digit not below the radix is rejected,
// so '8' fails in radix 8 and 'g' in radix 16.
int digit_value(char16_t c, unsigned radix) {
  int v;
  if (c >= '0' && c <= '9') v = c - '0';
  else if (c >= 'a' && c <= 'z') v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'Z') v = c - 'A' + 10;
  else return -1;
  return v < static_cast<int>(radix) ? v : -1;
}

char16_t piece_unit(std::u16string_view piece, unsigned radix) {
  std::size_t i = 0;
  bool negative = false;
  // An optional sign, then for radix 16 an optional "0x", then digits up to the first non-digit;
  // the rest is ignored, so "12ab" in radix 10 gives 12 and an empty piece gives U+0000.
  if (i < piece.size() && (piece[i] == u'+' || piece[i] == u'-')) negative = piece[i++] == u'-';
  if (radix == 16 && i + 1 < piece.size() && piece[i] == u'0' && (piece[i + 1] == u'x' || piece[i + 1] == u'X'))
    i += 2;
  std::uint32_t value = 0;
  for (int d; i < piece.size() && (d = digit_value(piece[i], radix)) >= 0; ++i)
    value = (value * radix + static_cast<std::uint32_t>(d)) % 65536;
  if (negative) value = (65536 - value) % 65536;
  return static_cast<char16_t>(value);
}

}  // namespace

std::u16string units_to_numbers(std::u16string_view text, unsigned radix, std::size_t min_digits) {
  std::u16string out;
  out.reserve(text.size() * (min_digits + 1));
  // Sixteen slots fit the longest form, U+FFFF in binary.
  char16_t digits[16];
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i) out.push_back(u' ');
    std::uint32_t v = text[i];
    std::size_t n = 0;
    // The do-while writes "0" for a zero unit; digits come out least significant first and are
    // reversed below.
    do {
      digits[n++] = static_cast<char16_t>(kDigits[v % radix]);
      v /= radix;
    } while (v);
    for (std::size_t pad = n; pad < min_digits; ++pad) out.push_back(u'0');
    while (n) out.push_back(digits[--n]);
  }
  return out;
}

std::u16string numbers_to_units(std::u16string_view text, unsigned radix) {
  std::u16string out;
  std::size_t start = 0;
  for (std::size_t i = 0;; ++i) {
    if (i < text.size() && !is_wide_space(text[i])) continue;
    out.push_back(piece_unit(text.substr(start, i - start), radix));
    if (i >= text.size()) break;
    while (i + 1 < text.size() && is_wide_space(text[i + 1])) ++i;
    start = i + 1;
  }
  return out;
}

std::u16string units_to_escapes(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size() * 6);
  for (char16_t unit : text) {
    out += u"\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out.push_back(static_cast<char16_t>(kDigits[(unit >> shift) & 15]));
  }
  return out;
}

std::u16string escapes_to_units(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == u'\\' && i + 6 <= text.size() && text[i + 1] == u'u') {
      std::uint32_t value = 0;
      bool hex = true;
      for (std::size_t k = i + 2; k < i + 6; ++k) {
        int d = digit_value(text[k], 16);
        if (d < 0) {
          hex = false;
          break;
        }
        value = value * 16 + static_cast<std::uint32_t>(d);
      }
      if (hex) {
        out.push_back(static_cast<char16_t>(value));
        i += 6;
        continue;
      }
    }
    out.push_back(text[i++]);
  }
  return out;
}

}  // namespace quillon
