/*
 * Percent-encodes text as UTF-8 bytes and decodes it back, checking both directions. Encoding
 * joins surrogate pairs into code points, writes their UTF-8 bytes and escapes every byte outside
 * the unreserved set. Decoding reads %XX escapes, groups multi-byte sequences by their lead byte
 * and rejects malformed, overlong, surrogate or out-of-range ones.
 */
#include "core/tools/codec/percent.h"

#include <cstdint>

#include "core/tools/codec/utf16_units.h"

namespace quillon {

namespace {

bool is_unreserved(std::uint32_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '-': case '_': case '.': case '!': case '~': case '*': case '\'': case '(': case ')':
      return true;
    default:
      return false;
  }
}

void append_escape(std::u16string& out, std::uint32_t byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out.push_back(u'%');
  out.push_back(static_cast<char16_t>(kHex[byte >> 4]));
  out.push_back(static_cast<char16_t>(kHex[byte & 15]));
}

int hex_value(char16_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The byte of the %XX at `i`, or -1.
int escaped_byte(std::u16string_view text, std::size_t i) {
  // The size check comes first so text.size() - 3 cannot wrap around for texts shorter than three
  // units.
  if (text.size() < 3 || i > text.size() - 3 || text[i] != u'%') return -1;
  int high = hex_value(text[i + 1]);
  int low = hex_value(text[i + 2]);
  return high < 0 || low < 0 ? -1 : high * 16 + low;
}

}  // namespace

std::optional<std::u16string> percent_encode(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t cp = text[i];
    // A low surrogate here has no high one before it, and a high surrogate must be followed by a
    // low one; either lone half fails the whole text.
    if (cp >= 0xDC00 && cp <= 0xDFFF) return std::nullopt;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return std::nullopt;
      // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written below as four
      // bytes.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    if (cp < 0x80) {
      if (is_unreserved(cp)) out.push_back(static_cast<char16_t>(cp));
      else append_escape(out, cp);
    } else if (cp < 0x800) {
      // Two-byte form: U+00E9 gives 0xC3 and 0xA9, so "%C3%A9".
      append_escape(out, 0xC0 | (cp >> 6));
      append_escape(out, 0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      append_escape(out, 0xE0 | (cp >> 12));
      append_escape(out, 0x80 | ((cp >> 6) & 0x3F));
      append_escape(out, 0x80 | (cp & 0x3F));
    } else {
      append_escape(out, 0xF0 | (cp >> 18));
      append_escape(out, 0x80 | ((cp >> 12) & 0x3F));
      append_escape(out, 0x80 | ((cp >> 6) & 0x3F));
      append_escape(out, 0x80 | (cp & 0x3F));
    }
  }
  return out;
}

std::optional<std::u16string> percent_decode(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] != u'%') {
      // Units other than "%" pass through unchanged, including "+" and non-ASCII units.
      out.push_back(text[i++]);
      continue;
    }
    int lead = escaped_byte(text, i);
    if (lead < 0) return std::nullopt;
    i += 3;
    if (lead < 0x80) {
      out.push_back(static_cast<char16_t>(lead));
      continue;
    }
    // Lead byte: how many continuation bytes follow, and the smallest code
    // point the sequence may carry (shorter forms are overlong).
    int need;
    std::uint32_t cp, minimum;
    // A lead byte from 0x80 to 0xBF, or 0xF8 and above, matches none of these forms and fails.
    if ((lead & 0xE0) == 0xC0) {
      need = 1, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      need = 2, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      need = 3, cp = lead & 0x07, minimum = 0x10000;
    } else {
      return std::nullopt;
    }
    for (int k = 0; k < need; ++k) {
      int next = escaped_byte(text, i);
      // Each continuation must itself be a %XX escape with top bits 10; its low six bits are
      // appended to cp.
      if (next < 0 || (next & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | static_cast<std::uint32_t>(next & 0x3F);
      i += 3;
    }
    // "%C0%AF" builds 0x2F, below the two-byte minimum 0x80, and fails as overlong; UTF-8 forms of
    // surrogates fail here too.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    append_utf16(out, cp);
  }
  return out;
}

}  // namespace quillon
