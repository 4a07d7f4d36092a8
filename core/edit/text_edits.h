#pragma once
// The editor's own changes, replayed on the host's copy of its text so that a big
// text never has to be sent again after an edit. The editor counts in UTF-16 code
// units; the text is UTF-8 (WTF-8 for lone surrogates).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/result.h"

namespace quillon {

struct TextEdit {
  std::uint64_t offset = 0;  // UTF-16 code units from the start
  std::uint64_t length = 0;  // UTF-16 code units replaced
  std::string text;          // inserted text
};

// Applies the edits one after another, each against the text the previous one
// left. Fails, leaving nothing half-done, when an edit reaches past the end or
// would split a character (the copy no longer matches the editor's text).
Result<std::string> apply_text_edits(std::string_view text, const std::vector<TextEdit>& edits);

}  // namespace quillon
