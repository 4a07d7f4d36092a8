#include "core/tools/diff/side_text.h"

#include "core/document/parse.h"
#include "core/document/write.h"

namespace quillon {

// Error positions count in the whole text, as the editor shows it.
Result<Document> parse_side_text(std::string_view text) { return parse_json_trimmed(text); }

Result<std::string> format_side_text(std::string_view text) {
  auto parsed = parse_side_text(text);
  if (!parsed.ok()) return Result<std::string>::failure(parsed.error());
  return Result<std::string>::success(write_json(parsed.value(), parsed.value().root(), Layout::Indented));
}

}  // namespace quillon
