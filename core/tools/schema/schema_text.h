#pragma once
// The schema screen's two texts: parsed after trimming the program's white
// space (U+FEFF included), a blank text counting as {}; no document limits.
// A schema text that holds only null is not a schema.

#include <string>
#include <string_view>

#include "core/common/result.h"
#include "core/document/document.h"

namespace quillon {

Result<Document> parse_data_text(std::string_view text);
Result<Document> parse_schema_text(std::string_view text);

enum class SchemaPane { Data, Schema };

// Format: the text's value as indented JSON; a blank text becomes {}.
Result<std::string> format_schema_pane(std::string_view text, SchemaPane pane);

}  // namespace quillon
