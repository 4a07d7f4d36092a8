#pragma once
// The ordered text rewrites of the Fix action, each aimed at one common defect
// of hand-written or copied JSON (comments, smart quotes, single quotes,
// unquoted names, trailing commas, foreign literals, missing commas, missing
// closing brackets). Each is one linear pass; all but the first and the last
// leave the contents of double-quoted literals alone (literal_scanner.h).

#include <string>
#include <string_view>
#include <vector>

namespace quillon {

inline constexpr int kRewriteCount = 23;

struct RewriteOutcome {
  std::string text;
  std::vector<std::string> notes;  // of the rewrites that changed the text, in order
  bool changed = false;            // some rewrite changed the text (the last one has no note)
};

// Applies rewrites `first` to `last` (1-based, inclusive) in order.
RewriteOutcome apply_rewrites(std::string_view text, int first = 1, int last = kRewriteCount);

}  // namespace quillon
