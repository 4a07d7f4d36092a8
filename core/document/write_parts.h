#pragma once
// The JSON writer's pieces, for code that lays out JSON text itself (the
// writer, and reformatting straight from a text). Each writes at `p`, which
// has the room its *_room function names, and answers the end of what it
// wrote.

#include <cstddef>
#include <cstring>
#include <string_view>

namespace quillon::writing {

// A string literal, quotes included, with the writer's escaping.
char* write_string(char* p, std::string_view wtf8);
inline std::size_t string_room(std::size_t bytes) { return 6 * bytes + 18; }

// A line break and two spaces per level; room for 8 bytes more than written.
inline char* newline(char* p, std::size_t depth) {
  *p++ = '\n';
  const std::size_t n = depth * 2;
  for (std::size_t i = 0; i < n; i += 8) std::memcpy(p + i, "        ", 8);
  return p + n;
}
inline std::size_t newline_room(std::size_t depth) { return depth * 2 + 9; }

inline char* literal(char* p, const char* text, std::size_t n) {
  std::memcpy(p, text, n);
  return p + n;
}

}  // namespace quillon::writing
