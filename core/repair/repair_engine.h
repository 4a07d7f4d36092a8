#pragma once
// The lenient repair engine: one forward pass that copies what is valid JSON and
// rebuilds what is not. It quotes names and bare words, closes strings, objects
// and arrays left open, inserts missing commas and colons, drops comments,
// trailing commas, code fences, ellipses and redundant closing brackets,
// unwraps callback(...) wrappers, joins "a" + "b", decodes a few HTML entities
// and turns newline-separated values into an array.
//
// Linear in the input; nesting depth costs heap, never stack. A failure names a
// position in UTF-16 code units ("Colon expected at position 12"). The answer is
// not guaranteed to be valid JSON: the caller parses it.

#include <string>
#include <string_view>

#include "core/common/result.h"

namespace quillon {

Result<std::string> repair_engine(std::string_view text);

}  // namespace quillon
