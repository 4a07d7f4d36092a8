#include "core/edit/text_edits.h"

#include <cstring>
#include <optional>

#include "core/common/text.h"

namespace quillon {

namespace {

// Byte position of UTF-16 offset `units`, scanning from byte `from` (which sits
// at UTF-16 offset `base`). nullopt past the end or inside a character.
std::optional<std::size_t> byte_at(std::string_view text, std::size_t from, std::uint64_t base, std::uint64_t units) {
  std::size_t i = from;
  std::uint64_t at = base;
  const std::size_t n = text.size();
  while (at < units) {
    // Plain ASCII eight bytes at a time: big JSON texts are mostly that.
    if (units - at >= 8 && i + 8 <= n) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + i, 8);
      if (!(word & 0x8080808080808080ull)) {
        i += 8;
        at += 8;
        continue;
      }
    }
    if (i >= n) return std::nullopt;
    unsigned char byte = static_cast<unsigned char>(text[i]);
    std::size_t count = utf16_units_of_lead(byte);
    std::size_t width = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
    if (count == 0 || at + count > units) return std::nullopt;  // stray byte, or half a surrogate pair
    i += width;
    at += count;
  }
  if (i > n || (i < n && utf16_units_of_lead(static_cast<unsigned char>(text[i])) == 0)) return std::nullopt;
  return i;
}

}  // namespace

Result<std::string> apply_text_edits(std::string_view text, const std::vector<TextEdit>& edits) {
  std::string out(text);
  for (const TextEdit& edit : edits) {
    auto start = byte_at(out, 0, 0, edit.offset);
    if (!start) return Result<std::string>::failure("The edit does not fit the text");
    auto end = byte_at(out, *start, edit.offset, edit.offset + edit.length);
    if (!end) return Result<std::string>::failure("The edit does not fit the text");
    out.replace(*start, *end - *start, edit.text);
  }
  return Result<std::string>::success(std::move(out));
}

}  // namespace quillon
