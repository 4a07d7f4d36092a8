/*
 * Detects text that looks like HTML or script injection: a NUL byte, a "<script" tag start,
 * "javascript" followed by a colon, or an event-handler-like attribute such as "onclick =".
 * scan_for_markup walks a document depth first with an explicit frame stack, as the limit check
 * does. It tests each string value within the depth limit; object member names are never tested.
 */
#include "core/document/markup.h"

#include <vector>

#include "core/common/text.h"
#include "core/document/limits.h"

namespace quillon {

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool word_char(char c) { return ascii_letter(c) || (c >= '0' && c <= '9') || c == '_'; }

// `word` (lower case) at text[i], ignoring case.
bool starts_with_ci(std::string_view text, std::size_t i, std::string_view word) {
  // Callers pass i below text.size(), so the subtraction cannot wrap.
  if (text.size() - i < word.size()) return false;
  for (std::size_t k = 0; k < word.size(); ++k)
    if (lower(text[i + k]) != word[k]) return false;
  return true;
}

std::size_t skip_space(std::string_view text, std::size_t i) {
  while (std::size_t n = white_space_at(text, i)) i += n;
  return i;
}

}  // namespace

bool contains_markup(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\0') return true;
    if (c == '<' && starts_with_ci(text, i, "<script")) {
      std::size_t j = i + 7;
      // "<script" must end the tag name: "<script>", "<script/" and "<script src" match, while
      // "<scripts" and "<script" at the very end of the text do not.
      if (j < text.size() && (text[j] == '/' || text[j] == '>' || white_space_at(text, j))) return true;
    } else if ((c == 'j' || c == 'J') && starts_with_ci(text, i, "javascript")) {
      // White space may sit before the colon, so "javascript :" also matches.
      std::size_t j = skip_space(text, i + 10);
      if (j < text.size() && text[j] == ':') return true;
    } else if ((c == 'o' || c == 'O') && (i == 0 || !word_char(text[i - 1])) && i + 1 < text.size() &&
               lower(text[i + 1]) == 'n') {
      std::size_t j = i + 2;
      while (j < text.size() && ascii_letter(text[j])) ++j;
      // At least one letter must follow "on", so a bare "on=" does not match.
      if (j > i + 2) {
        std::size_t k = skip_space(text, j);
        if (k < text.size() && text[k] == '=') return true;
      }
    }
  }
  return false;
}

bool scan_for_markup(const Document& doc, NodeId root) {
  if (!doc.has_value()) return false;
  struct Frame {
    NodeId node;
    std::uint32_t next;
  };
  std::vector<Frame> stack;
  NodeId current = root;
  for (;;) {
    // `current` sits at depth stack.size(); deeper than the limit is not scanned.
    if (stack.size() <= kMaxDepth) {
      Kind kind = doc.kind(current);
      if (kind == Kind::String) {
        if (contains_markup(doc.string(current))) return true;
      } else if (kind == Kind::Array || kind == Kind::Object) {
        stack.push_back({current, 0});
      }
    }
    for (;;) {
      if (stack.empty()) return false;
      Frame& top = stack.back();
      if (top.next == doc.size(top.node)) {
        stack.pop_back();
        continue;
      }
      // Children are visited in index order, so the first string that matches ends the scan.
      current = doc.child(top.node, top.next++);
      break;
    }
  }
}

}  // namespace quillon
