#pragma once
// The schema screen's validator: a compact subset of JSON Schema (type, enum,
// const, string lengths and pattern, number bounds and multipleOf, array
// sizes, uniqueItems and items, object required, properties,
// additionalProperties false and property counts). Every other keyword is
// ignored, and a schema that is not an object imposes nothing. Errors come in
// the order found, each with the path of the value (root, a.b, root[0],
// items[2].name). Iterative: deep data costs heap, never stack.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/document/document.h"

namespace quillon {

struct ValidationError {
  std::string path;
  std::string message;
};

struct ValidationResult {
  bool valid = true;
  std::vector<ValidationError> errors;
};

// Tests data[data_node] against schema[schema_node], starting at path "root".
std::vector<ValidationError> validate_value(const Document& data, NodeId data_node, const Document& schema,
                                            NodeId schema_node);
std::vector<ValidationError> validate_value(const Document& data, const Document& schema);

// The Validate tab over the two texts: no result while either is blank; a
// data or schema text that does not parse gives its single error.
std::optional<ValidationResult> validate_texts(std::string_view data_text, std::string_view schema_text);

inline constexpr std::string_view kInvalidDataMessage = "Invalid JSON: Cannot parse the JSON content";
inline constexpr std::string_view kInvalidSchemaMessage = "Invalid Schema: Cannot parse the JSON schema";

}  // namespace quillon
