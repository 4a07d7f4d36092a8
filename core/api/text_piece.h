#pragma once
// A held text handed to the page in pieces: one answer of 100 MB holds the
// page for seconds while WebKit takes it in, a run of pieces of a few MB each
// does not. Pieces are cut on character boundaries so that each decodes by
// itself, and carry their UTF-16 length so that the page can place them.

#include <cstddef>
#include <string_view>

namespace quillon {

struct TextPiece {
  std::size_t start = 0;  // byte offset of the piece in the text
  std::size_t end = 0;    // byte offset after it; == text.size() for the last piece
};

// The piece that begins at byte `start` and holds at most `max_bytes` bytes,
// moved back to the start of the character it would split. A `start` inside a
// character is moved back to that character's start too. A piece is never
// empty while text remains, even when one character is longer than max_bytes.
TextPiece text_piece(std::string_view text, std::size_t start, std::size_t max_bytes);

}  // namespace quillon
