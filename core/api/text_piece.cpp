#include "core/api/text_piece.h"

#include <algorithm>

namespace quillon {

namespace {

bool continuation(std::string_view text, std::size_t at) {
  return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
}

std::size_t character_start(std::string_view text, std::size_t at) {
  // A UTF-8 character has at most three continuation bytes; WTF-8 no more.
  for (int back = 0; back < 3 && at > 0 && continuation(text, at); ++back) --at;
  return at;
}

}  // namespace

TextPiece text_piece(std::string_view text, std::size_t start, std::size_t max_bytes) {
  start = character_start(text, std::min(start, text.size()));
  std::size_t end = start + std::min(std::max<std::size_t>(max_bytes, 1), text.size() - start);
  if (end < text.size()) {
    std::size_t cut = character_start(text, end);
    if (cut > start) {
      end = cut;
    } else {
      // One character longer than the piece: take it whole.
      while (continuation(text, end)) ++end;
    }
  }
  return {start, end};
}

}  // namespace quillon
