/*
 * Turns arbitrary key text into identifiers and string literal bodies for generated code. A small
 * UTF-8 decoder feeds both the first-character case mappers and the literal escaper.
 * safe_identifier works byte by byte instead, giving one underscore for each non-ASCII character.
 * MemberNames remembers the names taken in one declaration and, when it has a clash function, the
 * clash keys joined with a kind.
 */
#include "core/convert/types/naming.h"

#include <algorithm>

#include <locale.h>
#include <wctype.h>

#include <cstdint>

#include "core/common/utf8.h"

namespace quillon::types {

namespace {

// One code point from UTF-8 (or WTF-8) at `pos`; advances `pos`.
char32_t decode(std::string_view s, std::size_t& pos) {
  auto b = static_cast<unsigned char>(s[pos]);
  // The lead byte decides how many continuation bytes follow. A stray continuation byte counts as
  // having none and is returned as its own value.
  int extra = b < 0x80 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
  ++pos;
  // Continuation bytes are not validated, and a sequence cut short at the end of the text stops
  // early. For example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
  for (int i = 0; i < extra && pos < s.size(); ++i, ++pos) c = (c << 6) | (static_cast<unsigned char>(s[pos]) & 0x3F);
  return c;
}


// Case mapping comes from the C library's Unicode tables, through a locale
// object of our own so that the process locale is never touched.
locale_t unicode_locale() {
  // The locale is created once, on the first call. If newlocale fails it is null, and both callers
  // then copy non-ASCII characters without mapping them.
  static locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  return locale;
}

template <class Map>
std::string map_first(std::string_view key, Map map) {
  if (key.empty()) return {};
  std::size_t pos = 0;
  char32_t first = decode(key, pos);
  std::string out;
  // Only the first code point is mapped, and the rest is appended byte for byte. One extra byte is
  // reserved because ß grows to "SS".
  out.reserve(key.size() + 1);
  map(out, first);
  out.append(key.substr(pos));
  return out;
}

bool is_ascii_alnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

void append_hex(std::string& out, std::uint32_t value, int digits) {
  static const char hex[] = "0123456789abcdef";
  // Writes exactly digits lower-case hex digits, most significant first, so 0x1B with 2 digits
  // gives "1b". Bits above digits × 4 are dropped.
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += hex[(value >> shift) & 0xF];
}

}  // namespace

bool is_hidden(char32_t c) {
  return (c >= 0x80 && c <= 0x9F) || c == 0xAD || c == 0x61C || c == 0x180E || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) || (c >= 0x2066 && c <= 0x2069) ||
         c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB);
}

std::string capitalize(std::string_view key) {
  return map_first(key, [](std::string& out, char32_t c) {
    // towupper_l returns a single character, so this two-letter mapping is written out here:
    // "ßtraße" becomes "SStraße".
    if (c == U'\u00DF') {  // full mapping: one character becomes two
      out += "SS";
    } else if (c < 0x80) {
      out += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    } else if (locale_t l = unicode_locale(); l != static_cast<locale_t>(nullptr) && !(c >= 0xD800 && c <= 0xDFFF)) {
      append_utf8(out, static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), l)));
    } else {
      append_utf8(out, c);
    }
  });
}

std::string lower_first(std::string_view key) {
  return map_first(key, [](std::string& out, char32_t c) {
    if (c < 0x80) {
      out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    } else if (locale_t l = unicode_locale(); l != static_cast<locale_t>(nullptr) && !(c >= 0xD800 && c <= 0xDFFF)) {
      append_utf8(out, static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), l)));
    } else {
      append_utf8(out, c);
    }
  });
}

std::string snake_case(std::string_view key) {
  std::string out;
  out.reserve(key.size() + 4);
  // Only ASCII capitals are touched. A leading capital yields a leading underscore, and all other
  // bytes, including UTF-8 ones, are copied unchanged.
  for (char c : key) {
    if (c >= 'A' && c <= 'Z') {
      out += '_';
      out += static_cast<char>(c - 'A' + 'a');
    } else {
      out += c;
    }
  }
  return out;
}

bool is_ascii_identifier(std::string_view text) {
  if (text.empty() || (text[0] >= '0' && text[0] <= '9')) return false;
  for (char c : text)
    if (!is_ascii_alnum(c) && c != '_') return false;
  return true;
}

bool KeywordSet::contains(std::string_view name) const {
  std::string lower;
  // With ignore_case set, a copy of name is ASCII-folded, so the word list must hold lower-case
  // entries. name then views lower, which outlives the linear scan.
  if (ignore_case) {
    lower.assign(name);
    for (char& c : lower)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    name = lower;
  }
  return std::find(words.begin(), words.end(), name) != words.end();
}

std::string safe_identifier(std::string_view name, const IdentifierRule& rule) {
  std::string out;
  out.reserve(name.size() + 2);
  for (std::size_t i = 0; i < name.size(); ++i) {
    auto b = static_cast<unsigned char>(name[i]);
    if (b >= 0x80) {
      // Continuation bytes add nothing, so "é" (two bytes) yields a single "_". A stray
      // continuation byte yields nothing at all.
      if ((b & 0xC0) != 0x80) out += '_';  // one "_" per character, not per byte
    } else {
      out += is_ascii_alnum(name[i]) || name[i] == '_' ? name[i] : '_';
    }
  }
  if (out.empty()) out = "_";
  // The digit check runs before the keyword test, so "9" becomes "_9", which is then checked as a
  // keyword.
  if (out[0] >= '0' && out[0] <= '9') out.insert(out.begin(), '_');
  if ((rule.keywords && rule.keywords->contains(out)) || (rule.builtins && rule.builtins->contains(out))) out += '_';
  // This runs last. In Kotlin an empty key becomes "_" and then "_x". In Java "_" is a keyword, so
  // it becomes "__" instead.
  if (rule.underscores_reserved && out.find_first_not_of('_') == std::string::npos) out += 'x';
  return out;
}

bool MemberNames::claim(const std::string& name, std::string_view kind) {
  // A name that is free but whose clash key is already taken fails without being recorded. The key
  // is stored only together with the name.
  if (names_.count(name)) return false;
  if (clash_) {
    std::string key = clash_(name);
    (key += '\0') += kind;
    if (!keys_.insert(std::move(key)).second) return false;
  }
  names_.insert(name);
  return true;
}

std::string MemberNames::take(std::string name, std::string_view kind) {
  if (claim(name, kind)) return name;
  // Tries name_2, name_3, and so on, until a candidate is claimed. For example, "name" and "Name",
  // both getName with the same erasure, give name and Name_2.
  for (int n = 2;; ++n) {
    std::string candidate = name + "_" + std::to_string(n);
    if (claim(candidate, kind)) return candidate;
  }
}

std::string ascii_folded(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string escaped_literal(std::string_view key, LiteralStyle style) {
  std::string out;
  out.reserve(key.size() + 2);
  // Decodes one code point per step but keeps its start offset, so that ordinary characters can be
  // copied as their original bytes.
  for (std::size_t pos = 0; pos < key.size();) {
    std::size_t start = pos;
    char32_t c = decode(key, pos);
    switch (c) {
      // Each continue moves straight to the next code point and skips the range checks below.
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      default: break;
    }
    bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    if (c < 0x20 || c == 0x7F || (c == '`' && style == LiteralStyle::GoTag)) {
      if (style == LiteralStyle::Rust) {
        out += "\\u{";
        append_hex(out, c, 2);
        out += '}';
      } else if (style == LiteralStyle::GoTag) {
        out += "\\x";  // a Go tag sits in a raw string: no backquote, no line break
        append_hex(out, c, 2);
      } else {
        out += "\\u";
        append_hex(out, c, 4);
      }
    } else if (surrogate) {
      // A lone surrogate is no character in Rust or Go source; C# can name it.
      if (style == LiteralStyle::CSharp || style == LiteralStyle::TypeScript) {
        out += "\\u";
        append_hex(out, c, 4);
      } else {
        // Other styles get the escape for U+FFFD, the replacement character, in their own form.
        out += style == LiteralStyle::Rust ? "\\u{fffd}" : "\\ufffd";
      }
    } else if (is_hidden(c)) {
      // Written raw these end a literal (U+2028 in C#), are refused (a BOM in
      // Go, direction controls in Rust) or make the code read otherwise
      // than it compiles; as escapes they are plain to see.
      if (style == LiteralStyle::Rust) {
        out += "\\u{";
        append_hex(out, c, 4);
        out += '}';
      } else {
        out += "\\u";
        append_hex(out, c, 4);
      }
    } else {
      // Copies the source bytes from start to pos instead of re-encoding c, so malformed input
      // passes through as it came.
      out.append(key.substr(start, pos - start));
    }
  }
  return out;
}

}  // namespace quillon::types
