#pragma once
// Strict RFC 8259 parser: no comments, trailing commas, single quotes, unquoted
// names or special number literals; white space between tokens is only space,
// tab, LF and CR. Errors say what was found and where (line, column).

#include <string_view>

#include "core/common/result.h"
#include "core/document/document.h"

namespace quillon {

Result<Document> parse_json(std::string_view text);

// The text without its surrounding white space (the program's wide white
// space, byte-order mark included); blank text reads as {}. Error positions
// count in the whole text, so they match what the user sees in the editor.
Result<Document> parse_json_trimmed(std::string_view text);

}  // namespace quillon
