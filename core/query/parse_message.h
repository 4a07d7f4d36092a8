#pragma once
// The text a query shows when its input does not parse.

#include <string>

#include "core/common/result.h"

namespace quillon {

std::string parse_error_message(const Error& error);

}  // namespace quillon
