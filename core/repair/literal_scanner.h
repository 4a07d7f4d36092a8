#pragma once
// Knows where the double-quoted string literals of a JSON-like text are, so that
// the text rewrites change only what stands between them: a value such as
// "http://a//b", "say 'hi'" or "None" must come out exactly as it went in.
//
// A literal opens at a double quote outside any literal and ends at the next
// double quote that no backslash escapes. One left open ends before the line
// break (a JSON string cannot hold a raw line break, so whatever follows the
// break is structure again).

#include <cstddef>
#include <string>
#include <string_view>

namespace quillon::repair {

struct Literal {
  std::size_t end;  // one past the closing quote, or the line break / end of text
  bool closed;
};

inline Literal scan_literal(std::string_view text, std::size_t quote) {
  std::size_t i = quote + 1;
  const std::size_t n = text.size();
  while (i < n) {
    const char c = text[i];
    if (c == '"') return {i + 1, true};
    if (c == '\n' || c == '\r') return {i, false};
    if (c == '\\') {
      if (i + 1 < n && (text[i + 1] == '\n' || text[i + 1] == '\r')) return {i + 1, false};
      i += 2;
      continue;
    }
    ++i;
  }
  return {n, false};
}

// What a rewrite step sees at a position outside the literals.
struct CodeCursor {
  std::string_view text;
  std::size_t pos;
  // One past the closing quote of the last closed literal passed (npos if none).
  std::size_t closed_literal_end;
  // Where the last literal passed ended, closed or not (npos if none).
  std::size_t literal_end;
};

// Copies `text`, literals unchanged, and hands every other position to `step`,
// which appends what stands there to `out` and answers the position it has read
// up to (always past `cursor.pos`). A step that looks ahead over a literal uses
// scan_literal, so every rewrite agrees on where the literals are.
template <class Step>
std::string rewrite_outside_literals(std::string_view text, Step&& step) {
  std::string out;
  out.reserve(text.size() + text.size() / 16 + 16);
  std::size_t closed_end = std::string_view::npos;
  std::size_t any_end = std::string_view::npos;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '"') {
      const Literal lit = scan_literal(text, i);
      out.append(text, i, lit.end - i);
      if (lit.closed) closed_end = lit.end;
      any_end = lit.end;
      i = lit.end;
      continue;
    }
    i = step(CodeCursor{text, i, closed_end, any_end}, out);
  }
  return out;
}

// Calls `visit(pos)` for each position outside the literals (read-only scans).
template <class Visit>
void for_each_code_position(std::string_view text, Visit&& visit) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '"') {
      i = scan_literal(text, i).end;
      continue;
    }
    visit(i);
    ++i;
  }
}

}  // namespace quillon::repair
