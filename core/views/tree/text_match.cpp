/*
 * Lowers UTF-8 text one code point at a time and uses it for case-insensitive substring tests.
 * append_lowered decodes each multibyte sequence, maps it through lower() and re-encodes it,
 * copying bytes it cannot decode. TextMatcher lowers and classifies the query once in its
 * constructor. contains then picks the cheapest test the query allows: a raw byte search, an
 * in-place ASCII comparison, or lowering the whole text into a reused buffer. index_contains tests
 * the decimal form of an array index against a digits-only query.
 */
#include "core/views/tree/text_match.h"

#include <charconv>
#include <cstring>

#include "core/common/utf8.h"

namespace quillon {

namespace {

// Lower-case form of one code point (0 when it has none of its own). U+0130
// lowers to two code points, handled by the caller.
char32_t lower(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : 0;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  // Across this range an even code point is upper case and the next one is its lower form. In the
  // two odd_upper runs the pairing shifts by one, and the five listed code points get no lower
  // form of their own. Example: 0x100 returns 0x101, while 0x101 returns 0.
  if (c >= 0x100 && c <= 0x17F) {
    if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return 0;
    if (c == 0x178) return 0xFF;
    bool odd_upper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (odd_upper) return (c & 1) ? c + 1 : 0;
    return (c & 1) ? 0 : c + 1;
  }
  if (c >= 0x370 && c <= 0x3FF) {
    if ((c >= 0x391 && c <= 0x3A1) || (c >= 0x3A3 && c <= 0x3AB)) return c + 32;
    if (c == 0x386) return 0x3AC;
    if (c >= 0x388 && c <= 0x38A) return c + 37;
    if (c == 0x38C) return 0x3CC;
    if (c == 0x38E || c == 0x38F) return c + 63;
    return 0;
  }
  if (c >= 0x400 && c <= 0x52F) {
    if (c <= 0x40F) return c + 80;
    if (c <= 0x42F) return c + 32;
    if (c < 0x460) return 0;
    if (c == 0x4C0) return 0x4CF;
    if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F))
      return (c & 1) ? 0 : c + 1;
    if (c >= 0x4C1 && c <= 0x4CE) return (c & 1) ? c + 1 : 0;
    return 0;
  }
  if (c >= 0x531 && c <= 0x556) return c + 48;
  if (c >= 0x1E00 && c <= 0x1EFF) {
    if (c == 0x1E9E) return 0xDF;
    if (c <= 0x1E95 || c >= 0x1EA0) return (c & 1) ? 0 : c + 1;
    return 0;
  }
  if (c == 0x2126) return 0x3C9;
  if (c == 0x212A) return 'k';
  if (c == 0x212B) return 0xE5;
  if (c >= 0x2160 && c <= 0x216F) return c + 16;
  if (c >= 0x24B6 && c <= 0x24CF) return c + 26;
  if (c >= 0xFF21 && c <= 0xFF3A) return c + 32;
  return 0;
}

}  // namespace

void append_lowered(std::string& out, std::string_view text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  out.reserve(out.size() + n);
  std::size_t i = 0;
  while (i < n) {
    unsigned char c = s[i];
    if (c < 0x80) {
      out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
      ++i;
      continue;
    }
    // Lead bytes 0xC0 and up announce 1 to 3 continuation bytes. A stray continuation byte
    // (0x80–0xBF) gets -1 and is copied as it is. The mask keeps the lead's payload bits (0x1F,
    // 0x0F or 0x07). Example: C3 89 decodes to 0x03 << 6 | 0x09 = 0xC9, which lowers to 0xE9 and
    // is re-encoded as C3 A9.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    bool well_formed = extra > 0;
    char32_t cp = extra > 0 ? c & (0x3F >> extra) : 0;
    if (well_formed) {
      for (int k = 1; k <= extra; ++k) {
        // A sequence cut short, by the end of the text or by a byte that is not 10xxxxxx, is not
        // decoded. Only its lead byte is copied, and each following byte is handled on its own.
        if (i + k >= n || (s[i + k] & 0xC0) != 0x80) {
          well_formed = false;
          break;
        }
        cp = (cp << 6) | (s[i + k] & 0x3F);
      }
    }
    if (!well_formed) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // The lowered text can be longer than the source here, because one code point becomes 'i' plus
    // U+0307.
    if (cp == 0x130) {
      out += 'i';
      append_utf8(out, 0x307);
    } else if (char32_t l = lower(cp)) {
      append_utf8(out, l);
    } else {
      // With no lower form, the original bytes are copied, so uncased and already-lower characters
      // pass through unchanged.
      out.append(text.data() + i, static_cast<std::size_t>(extra) + 1);
    }
    i += static_cast<std::size_t>(extra) + 1;
  }
}

TextMatcher::TextMatcher(std::string_view query) {
  append_lowered(lowered_, query);
  // The flags are computed over the lowered query, so an upper-case letter in the query already
  // counts as lower case here.
  for (unsigned char c : lowered_) {
    if (c < '0' || c > '9') digits_only_ = false;
    if (c >= 0x80 || (c >= 'a' && c <= 'z')) caseless_ = false;
    if (c >= 0x80) ascii_ = false;
    if (!((c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'e' || c == '+')) number_chars_ = false;
  }
}

bool TextMatcher::contains(std::string_view text) const {
  if (lowered_.empty()) return false;
  // When the query has no letters and only ASCII, lowering the text changes no byte a match could
  // use, so a raw search gives the same answer.
  if (caseless_) return text.find(lowered_) != std::string_view::npos;
  if (ascii_) {
    // Compare in place, lowering ASCII on the fly. Only U+0130 (C4 B0) and
    // the Kelvin sign U+212A (E2 84 AA) lower to ASCII letters; a text holding
    // either takes the general path.
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const auto* q = reinterpret_cast<const unsigned char*>(lowered_.data());
    const std::size_t n = text.size(), m = lowered_.size();
    auto low = [](unsigned char c) { return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c); };
    bool general = false;
    for (std::size_t i = 0; i < n; ++i) {
      const unsigned char c = s[i];
      if (c >= 0x80) {
        if ((c == 0xC4 && i + 1 < n && s[i + 1] == 0xB0) ||
            (c == 0xE2 && i + 2 < n && s[i + 1] == 0x84 && s[i + 2] == 0xAA)) {
          general = true;
          break;
        }
        continue;
      }
      // A match is only tried from an ASCII byte with at least m bytes left. The inner loop stops
      // at any non-ASCII byte, because the query holds none.
      if (low(c) != q[0] || n - i < m) continue;
      std::size_t k = 1;
      while (k < m && low(s[i + k]) == q[k]) ++k;
      if (k == m) return true;
    }
    if (!general) return false;
  }
  // scratch_ is reused between calls, so repeated calls keep its capacity instead of allocating
  // per text.
  scratch_.clear();
  append_lowered(scratch_, text);
  return scratch_.find(lowered_) != std::string::npos;
}

bool TextMatcher::index_contains(std::uint32_t index) const {
  // A uint32 has at most 10 decimal digits, so a longer query cannot match. Example: index 1207
  // gives "1207", which contains "20".
  if (!digits_only_ || lowered_.empty() || lowered_.size() > 10) return false;
  char digits[16];
  auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
  return std::string_view(digits, static_cast<std::size_t>(end - digits)).find(lowered_) != std::string_view::npos;
}

}  // namespace quillon
