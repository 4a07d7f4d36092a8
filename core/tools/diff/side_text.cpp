#include "core/tools/diff/side_text.h"

#include "core/common/text.h"
#include "core/document/parse.h"
#include "core/document/write.h"

namespace quillon {

Result<Document> parse_side_text(std::string_view text) {
  std::string_view trimmed = trim(text);
  return parse_json(trimmed.empty() ? std::string_view("{}") : trimmed);
}

Result<std::string> format_side_text(std::string_view text) {
  auto parsed = parse_side_text(text);
  if (!parsed.ok()) return Result<std::string>::failure(parsed.error());
  return Result<std::string>::success(write_json(parsed.value(), parsed.value().root(), Layout::Indented));
}

}  // namespace quillon
