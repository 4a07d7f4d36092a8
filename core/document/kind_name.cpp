/*
 * Maps each value kind to the type name users see; both boolean kinds give "boolean".
 */
#include "core/document/kind_name.h"

namespace quillon {

std::string_view kind_name(Kind kind) {
  switch (kind) {
    case Kind::Null: return "null";
    case Kind::False:
    case Kind::True: return "boolean";
    case Kind::Number: return "number";
    case Kind::String: return "string";
    case Kind::Array: return "array";
    case Kind::Object: return "object";
  }
  // Reached only for a value outside the listed kinds.
  return "null";
}

}  // namespace quillon
