#pragma once
// The name of a value's kind as JSON users say it.

#include <string_view>

#include "core/document/document.h"

namespace quillon {

// "object", "array", "string", "number", "boolean" or "null".
std::string_view kind_name(Kind kind);

}  // namespace quillon
