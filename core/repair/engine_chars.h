/*
 * Byte and code-point tests that tell the lenient engine where words, addresses and strings end,
 * plus the reading of quote characters and HTML entities. Most tests look at a single byte.
 * quote_at and special_space_at decode UTF-8 only for a non-ASCII byte and return the sequence
 * length so the caller can step over it. quote_at sorts quotes into kinds that is_double_like and
 * is_single_like group, so an opening quote may be closed by a related one.
 */
#pragma once
// Character classes of the lenient engine (ASCII tests on bytes, the few
// non-ASCII members decoded from UTF-8) and the HTML entities it decodes.

#include <cstddef>
#include <string_view>

#include "core/repair/char_scan.h"

namespace quillon::repair {

inline bool is_name_start(char c) { return is_ascii_letter(c) || c == '_' || c == '$'; }
inline bool is_name_char(char c) { return is_name_start(c) || is_digit(c); }

inline bool is_delimiter(char c) {
  switch (c) {
    case ',': case ':': case '[': case ']': case '/': case '{': case '}': case '(': case ')':
    case '\n': case '+':
      return true;
    default:
      return false;
  }
}

// The delimiter set minus ':' and the parentheses, so a bare word or a reread string runs on
// through them, as in f(x) or 10:30.
inline bool is_bare_word_delimiter(char c) { return c != ':' && c != '(' && c != ')' && is_delimiter(c); }

inline bool is_url_char(char c) {
  if (is_ascii_letter(c) || is_digit(c)) return true;
  return std::string_view("-._~:/?#@!$&'()*+;=").find(c) != std::string_view::npos;
}

// "http://" and the like: one of the known schemes followed by "://".
inline bool is_url_scheme(std::string_view text) {
  for (std::string_view scheme : {"http", "https", "ftp", "mailto", "file", "data", "irc"})
    if (text.size() == scheme.size() + 3 && text.starts_with(scheme) && text.ends_with("://")) return true;
  return false;
}

// Special spaces are copied as plain spaces: their length at i, 0 if none.
inline std::size_t special_space_at(std::string_view s, std::size_t i) {
  // Unlike wide_space_at, this set takes U+180E and U+200B and leaves out U+1680, U+2028 and
  // U+2029. It never matches ASCII white space.
  if (static_cast<unsigned char>(s[i]) < 0x80) return 0;
  const Decoded d = decode_at(s, i);
  switch (d.code) {
    case 0x00A0: case 0x180E: case 0x202F: case 0x205F: case 0x3000: case 0xFEFF:
      return d.length;
    default:
      return d.code >= 0x2000 && d.code <= 0x200B ? d.length : 0;
  }
}

enum class QuoteKind : unsigned char { None, Double, Apostrophe, OtherSingle, TypographicDouble };

struct QuoteAt {
  QuoteKind kind = QuoteKind::None;
  std::size_t length = 0;
};

// Past the end, or on anything that is not a quote, the answer is None with length 0. The
// backtick, the typographic single quotes and the acute accent are all OtherSingle, so such a
// string may also close on an apostrophe.
inline QuoteAt quote_at(std::string_view s, std::size_t i) {
  if (i >= s.size()) return {};
  switch (s[i]) {
    case '"': return {QuoteKind::Double, 1};
    case '\'': return {QuoteKind::Apostrophe, 1};
    case '`': return {QuoteKind::OtherSingle, 1};
    default: break;
  }
  if (static_cast<unsigned char>(s[i]) < 0x80) return {};
  const Decoded d = decode_at(s, i);
  switch (d.code) {
    case 0x201C: case 0x201D: return {QuoteKind::TypographicDouble, d.length};
    case 0x2018: case 0x2019: case 0x00B4: return {QuoteKind::OtherSingle, d.length};
    default: return {};
  }
}

inline bool is_double_like(QuoteKind k) { return k == QuoteKind::Double || k == QuoteKind::TypographicDouble; }
inline bool is_single_like(QuoteKind k) { return k == QuoteKind::Apostrophe || k == QuoteKind::OtherSingle; }

struct Entity {
  char32_t code = 0;
  std::size_t length = 0;  // 0: no entity here
};

// An HTML entity starting at i, looked for in the next 12 bytes.
inline Entity entity_at(std::string_view s, std::size_t i) {
  if (i >= s.size() || s[i] != '&') return {};
  // substr clamps at the end of the text. The semicolon must fall within 12 bytes, so a name has
  // at most 10 bytes, as in "&#x10FFFF;".
  const std::string_view window = s.substr(i, 12);
  const std::size_t semi = window.find(';');
  if (semi == std::string_view::npos) return {};
  const std::string_view name = window.substr(1, semi - 1);
  const std::size_t length = semi + 1;
  if (name == "quot") return {'"', length};
  if (name == "amp") return {'&', length};
  if (name == "lt") return {'<', length};
  if (name == "gt") return {'>', length};
  if (name == "apos") return {'\'', length};
  if (name.size() < 2 || name[0] != '#') return {};
  // "&#65;" gives 65 with length 5, and "&#x41;" gives 0x41 with length 6. The window allows at
  // most eight hex or nine decimal digits, so the value cannot overflow.
  const bool hex = name[1] == 'x' || name[1] == 'X';
  const std::string_view digits = name.substr(hex ? 2 : 1);
  if (digits.empty()) return {};
  unsigned long value = 0;
  for (char c : digits) {
    int v;
    if (is_digit(c)) v = c - '0';
    else if (hex && c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F') v = c - 'A' + 10;
    else return {};
    value = value * (hex ? 16 : 10) + static_cast<unsigned long>(v);
  }
  if (value > 0x10FFFF) return {};
  return {static_cast<char32_t>(value), length};
}

inline bool is_hex_digit(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace quillon::repair
