// Foreign literals (undefined, NaN, Infinity, True, False, None) turned into
// their JSON counterparts, as whole words outside literals.
#include "core/repair/char_scan.h"
#include "core/repair/literal_scanner.h"
#include "core/repair/rewrite_steps.h"

namespace quillon::repair {

std::string replace_word(std::string_view text, std::string_view word, std::string_view replacement,
                         bool with_minus_sign) {
  return rewrite_outside_literals(text, [&](const CodeCursor& at, std::string& out) {
    const std::string_view t = at.text;
    const std::size_t i = at.pos;
    const bool boundary_before = i == 0 || !is_word_char(t[i - 1]);
    std::size_t start = i;
    if (with_minus_sign && t[i] == '-' && i + 1 < t.size() && is_word_char(t[i + 1])) start = i + 1;
    if (!boundary_before && start == i) {
      out += t[i];
      return i + 1;
    }
    if (!is_word_char(t[start])) {
      out += t[i];
      return i + 1;
    }
    // A whole run of word characters: the word matches only as all of it.
    std::size_t end = start;
    while (end < t.size() && is_word_char(t[end])) ++end;
    if (t.substr(start, end - start) == word) {
      out += replacement;
    } else if (start != i) {
      out += t[i];  // the minus sign alone; the run is read on the next step
      return i + 1;
    } else {
      out.append(t, i, end - i);
    }
    return end;
  });
}

}  // namespace quillon::repair
