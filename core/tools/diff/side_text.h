#pragma once
// A side of the diff screen is parsed after trimming the program's white space
// (U+FEFF included); a blank side counts as {}. No document limits apply.

#include <string>
#include <string_view>

#include "core/common/result.h"
#include "core/document/document.h"

namespace quillon {

Result<Document> parse_side_text(std::string_view text);

// The side's value as indented JSON (Format); a blank side becomes {}.
Result<std::string> format_side_text(std::string_view text);

}  // namespace quillon
