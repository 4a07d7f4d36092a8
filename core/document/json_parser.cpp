/*
 * Builds the pieces of the parser's error messages. locate turns a byte offset into a 1-based line
 * and UTF-16 column. found_at names what sits at a position: a quoted word or character with its
 * code point, a line break, a control character, an invalid UTF-8 byte, or the end of the text.
 * utf8_sequence decodes one strictly valid UTF-8 sequence so that found_at can quote a whole
 * character.
 */
#include "core/document/json_parser.h"

#include <cstdio>

namespace quillon::parsing {

namespace {

// Length of a valid UTF-8 sequence at s[0..n), or 0 when invalid.
std::size_t utf8_sequence(const unsigned char* s, std::size_t n, char32_t& cp) {
  unsigned char c = s[0];
  // Lead bytes 0xC0 and 0xC1 are excluded because they could only encode overlong two-byte forms.
  if (c >= 0xC2 && c <= 0xDF) {
    if (n < 2 || (s[1] & 0xC0) != 0x80) return 0;
    cp = ((c & 0x1Fu) << 6) | (s[1] & 0x3Fu);
    return 2;
  }
  if (c >= 0xE0 && c <= 0xEF) {
    if (n < 3 || (s[1] & 0xC0) != 0x80 || (s[2] & 0xC0) != 0x80) return 0;
    // Rejects overlong three-byte forms, which would encode values below U+0800.
    if (c == 0xE0 && s[1] < 0xA0) return 0;
    // Rejects 0xED followed by 0xA0..0xBF, which would encode the surrogates U+D800..U+DFFF.
    if (c == 0xED && s[1] >= 0xA0) return 0;
    cp = ((c & 0x0Fu) << 12) | ((s[1] & 0x3Fu) << 6) | (s[2] & 0x3Fu);
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (n < 4 || (s[1] & 0xC0) != 0x80 || (s[2] & 0xC0) != 0x80 || (s[3] & 0xC0) != 0x80) return 0;
    // 0xF0 with a second byte below 0x90 is overlong, and 0xF4 with 0x90 or more would pass
    // U+10FFFF.
    if (c == 0xF0 && s[1] < 0x90) return 0;
    if (c == 0xF4 && s[1] >= 0x90) return 0;
    cp = ((c & 0x07u) << 18) | ((s[1] & 0x3Fu) << 12) | ((s[2] & 0x3Fu) << 6) | (s[3] & 0x3Fu);
    return 4;
  }
  return 0;
}

}  // namespace

void locate(std::string_view text, std::size_t offset, std::uint32_t& line, std::uint32_t& column) {
  line = 1;
  std::size_t line_start = 0;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    char c = text[i];
    // A CR followed by LF is counted once, at the LF; a lone CR ends a line by itself.
    if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
      ++line;
      line_start = i + 1;
    }
  }
  std::uint32_t units = 0;
  for (std::size_t i = line_start; i < offset && i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    // Each lead byte counts one UTF-16 unit, and a four-byte lead counts a second for its
    // surrogate pair, so "aé😀" ends at column 5.
    if ((c & 0xC0) != 0x80) ++units;
    if (c >= 0xF0) ++units;
  }
  column = units + 1;
}

std::string hex_byte(unsigned char c) {
  const char* hex = "0123456789ABCDEF";
  return std::string("0x") + hex[c >> 4] + hex[c & 15];
}

std::string code_point_name(char32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

std::string found_at(const char* at, const char* end) {
  if (at >= end) return "the end of the text";
  auto c = static_cast<unsigned char>(*at);
  auto word_char = [](char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
           ch == '$';
  };
  // (Quoted by appending: GCC 12 warns wrongly about "'" + std::string here.)
  auto quoted = [](const char* from, std::size_t n) {
    std::string s(1, '\'');
    s.append(from, n);
    s += '\'';
    return s;
  };
  // An identifier-like run not starting with a digit is quoted whole, up to 24 bytes, as in
  // 'undefined'.
  if (word_char(*at) && !is_digit(*at)) {
    const char* q = at;
    while (q < end && word_char(*q) && q - at < 24) ++q;
    return quoted(at, static_cast<std::size_t>(q - at));
  }
  if (c == '\n' || c == '\r') return "a line break";
  if (c < 0x20 || c == 0x7F) return "the control character " + code_point_name(c);
  // A lone single quote is shown in double quotes, because ''' would not read clearly.
  if (c < 0x80) return c == '\'' ? "\"'\"" : quoted(at, 1);
  char32_t cp;
  std::size_t len = utf8_sequence(reinterpret_cast<const unsigned char*>(at), end - at, cp);
  if (!len) return "the invalid UTF-8 byte " + hex_byte(c);
  return quoted(at, len) + " (" + code_point_name(cp) + ")";
}

}  // namespace quillon::parsing
