/*
 * Converts between WTF-8/UTF-8 bytes and UTF-16 units through one byte decoder, next_code_point.
 * to_utf16_units drives it with lone surrogates allowed, and utf8_lossy drives it with surrogates
 * refused, each to the end of its input; is_wide_space classifies a single unit.
 */
#include "core/tools/codec/utf16_units.h"

#include <cstdint>

#include "core/common/utf8.h"

namespace quillon {

namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;

// Decodes one code point at `i` and advances `i` past it. With
// `allow_surrogates` the WTF-8 forms ED A0..BF xx are accepted.
std::uint32_t next_code_point(std::string_view s, std::size_t& i, bool allow_surrogates) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b = byte(i);
  if (b < 0x80) {
    ++i;
    return b;
  }
  int need;
  std::uint32_t cp;
  // The bounds narrow only the first continuation byte. That rejects overlong forms after E0 and
  // F0, code points above U+10FFFF after F4, and, unless allowed, surrogates after ED; lead bytes
  // C0, C1 and F5 to FF fall to the else branch.
  unsigned char lower = 0x80, upper = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) {
    need = 1;
    cp = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    need = 2;
    cp = b & 0x0F;
    if (b == 0xE0) lower = 0xA0;
    if (b == 0xED && !allow_surrogates) upper = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    need = 3;
    cp = b & 0x07;
    if (b == 0xF0) lower = 0x90;
    if (b == 0xF4) upper = 0x8F;
  } else {
    ++i;
    return kReplacement;
  }
  std::size_t j = i + 1;
  for (int k = 0; k < need; ++k, ++j) {
    // Bytes E2 82 41 give one U+FFFD for E2 82, and 41 is then read again as A; a sequence cut off
    // by the end of the input gives one U+FFFD.
    if (j >= s.size() || byte(j) < lower || byte(j) > upper) {
      i = j;  // the offending byte starts the next sequence
      return kReplacement;
    }
    cp = (cp << 6) | (byte(j) & 0x3F);
    lower = 0x80;
    upper = 0xBF;
  }
  i = j;
  return cp;
}

}  // namespace

std::u16string to_utf16_units(std::string_view wtf8) {
  std::u16string out;
  out.reserve(wtf8.size());
  for (std::size_t i = 0; i < wtf8.size();) append_utf16(out, next_code_point(wtf8, i, true));
  return out;
}

std::string from_utf16_units(std::u16string_view units) {
  std::string out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    std::uint32_t cp = units[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    }
    append_utf8(out, cp);
  }
  return out;
}

std::string utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  // With surrogates refused, ED A0 80 stops at A0; A0 and 80 are then bad lead bytes, so the
  // result is three U+FFFD.
  for (std::size_t i = 0; i < bytes.size();) append_utf8(out, next_code_point(bytes, i, false));
  return out;
}

bool is_wide_space(char16_t u) {
  if (u == 0x20 || (u >= 0x09 && u <= 0x0D)) return true;
  if (u < 0xA0) return false;
  return u == 0xA0 || u == 0x1680 || (u >= 0x2000 && u <= 0x200A) || u == 0x2028 || u == 0x2029 ||
         u == 0x202F || u == 0x205F || u == 0x3000 || u == 0xFEFF;
}

}  // namespace quillon
