#pragma once
// Character tests shared by the text rewrites and the lenient engine. Both read
// UTF-8 bytes; a malformed byte is taken as a character of its own that belongs
// to no class, so damaged input is carried through rather than misread.

#include <cstddef>
#include <string>
#include <string_view>
#include "core/common/utf8.h"

namespace quillon::repair {

struct Decoded {
  char32_t code;       // >= 0x110000 for a malformed byte
  std::size_t length;  // bytes, at least 1
};

inline Decoded decode_at(std::string_view s, std::size_t i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) return {b0, 1};
  auto cont = [&](std::size_t k) {
    return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
  };
  auto byte = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(s[i + k]) & 0x3F); };
  if (b0 >= 0xC2 && b0 < 0xE0 && cont(1)) return {(char32_t(b0 & 0x1F) << 6) | byte(1), 2};
  if (b0 >= 0xE0 && b0 < 0xF0 && cont(1) && cont(2)) {
    char32_t c = (char32_t(b0 & 0x0F) << 12) | (byte(1) << 6) | byte(2);
    if (c >= 0x800) return {c, 3};
  }
  if (b0 >= 0xF0 && b0 < 0xF5 && cont(1) && cont(2) && cont(3)) {
    char32_t c = (char32_t(b0 & 0x07) << 18) | (byte(1) << 12) | (byte(2) << 6) | byte(3);
    if (c >= 0x10000 && c < 0x110000) return {c, 4};
  }
  return {static_cast<char32_t>(0x110000 + b0), 1};
}

inline std::size_t char_length(std::string_view s, std::size_t i) { return decode_at(s, i).length; }

// ASCII letter, digit or underscore.
inline bool is_word_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
inline bool is_digit(char c) { return c >= '0' && c <= '9'; }
inline bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// White space in the wide sense (tab, LF, VT, FF, CR, space, U+00A0, U+FEFF,
// the Unicode space separators, U+2028, U+2029): its length at i, 0 if none.
inline std::size_t wide_space_at(std::string_view s, std::size_t i) {
  const char c = s[i];
  if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
  if (static_cast<unsigned char>(c) < 0x80) return 0;
  const Decoded d = decode_at(s, i);
  switch (d.code) {
    case 0x00A0: case 0x1680: case 0x202F: case 0x205F: case 0x3000:
    case 0xFEFF: case 0x2028: case 0x2029:
      return d.length;
    default:
      return d.code >= 0x2000 && d.code <= 0x200A ? d.length : 0;
  }
}

// UTF-16 code units in the first `bytes` bytes: positions that users see.
inline std::size_t utf16_units(std::string_view s, std::size_t bytes) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < bytes && i < s.size();) {
    const Decoded d = decode_at(s, i);
    units += d.code >= 0x10000 && d.code < 0x110000 ? 2 : 1;
    i += d.length;
  }
  return units;
}

// A JSON string literal with the writer's escapes (", \, control characters).
inline void append_quoted(std::string& out, std::string_view text) {
  static const char* hex = "0123456789abcdef";
  out += '"';
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += hex[c >> 4];
          out += hex[c & 15];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}


}  // namespace quillon::repair
