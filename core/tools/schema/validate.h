#pragma once
// The schema screen's validator: JSON Schema draft-07 and 2020-12 (chosen by
// `$schema`, draft-07 when it is absent). References resolve inside the schema
// and to the ready-made library schemas only; nothing is fetched. Errors come
// in the order found, each with the path of the value (root, a.b, root[0],
// items[2].name). Iterative with a budget: deep data costs heap, never stack,
// and a schema that would apply itself forever stops with a message.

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

struct ValidationOptions {
  // `format` is an annotation unless this is set; then the formats the
  // program knows (formats.h) are checked.
  bool check_formats = false;
};

// Tests data[data_node] against schema[schema_node], starting at path "root".
std::vector<ValidationError> validate_value(const Document& data, NodeId data_node, const Document& schema,
                                            NodeId schema_node, const ValidationOptions& options = {});
std::vector<ValidationError> validate_value(const Document& data, const Document& schema,
                                            const ValidationOptions& options = {});

// The Validate tab over the two texts: no result while either is blank; a
// data or schema text that does not parse gives its single error.
std::optional<ValidationResult> validate_texts(std::string_view data_text, std::string_view schema_text,
                                               const ValidationOptions& options = {});

inline constexpr std::string_view kInvalidDataMessage = "Invalid JSON: Cannot parse the JSON content";
inline constexpr std::string_view kInvalidSchemaMessage = "Invalid Schema: Cannot parse the JSON schema";

// How many subschema applications one validation may make before it stops:
// a base, and a number per value of the data (real schemas need a handful).
inline constexpr std::uint64_t kValidationBudgetBase = 1'000'000;
inline constexpr std::uint64_t kValidationBudgetPerValue = 64;

}  // namespace quillon
