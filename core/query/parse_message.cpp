/*
 * Appends the line and column to a parse error, unless it has no line or already names one.
 */
#include "core/query/parse_message.h"

namespace quillon {

std::string parse_error_message(const Error& error) {
  if (error.line == 0 || error.message.find("line") != std::string::npos) return error.message;
  return error.message + " at line " + std::to_string(error.line) + ", column " + std::to_string(error.column);
}

}  // namespace quillon
