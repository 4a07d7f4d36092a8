/*
 * Turns the schema screen's texts into documents and refuses a schema whose root is null.
 * Formatting parses a pane the same way as validation does and writes the value back as indented
 * JSON.
 */
#include "core/tools/schema/schema_text.h"

#include "core/document/parse.h"
#include "core/document/write.h"

namespace quillon {

// Error positions count in the whole text, as the editor shows it.
Result<Document> parse_data_text(std::string_view text) { return parse_json_trimmed(text); }

Result<Document> parse_schema_text(std::string_view text) {
  auto parsed = parse_data_text(text);
  // Only a text that parsed is checked for a null root; a parse failure passes through unchanged
  // with its own error.
  if (parsed.ok() && parsed.value().kind(parsed.value().root()) == Kind::Null)
    return Result<Document>::failure("A schema cannot be null");
  return parsed;
}

Result<std::string> format_schema_pane(std::string_view text, SchemaPane pane) {
  auto parsed = pane == SchemaPane::Schema ? parse_schema_text(text) : parse_data_text(text);
  if (!parsed.ok()) return Result<std::string>::failure(parsed.error());
  return Result<std::string>::success(write_json(parsed.value(), parsed.value().root(), Layout::Indented));
}

}  // namespace quillon
