#pragma once
// Schema generation from a sample value: the kind of each value (integer for
// numbers without a fractional part), `items` for arrays (one schema when all
// elements agree, else anyOf with every element's schema in order), and for
// objects `properties` and `required` over the members that are not null.

#include <string>
#include <string_view>

#include "core/common/result.h"
#include "core/document/document.h"

namespace quillon {

Document generate_schema(const Document& data, NodeId node);
Document generate_schema(const Document& data);

// The Generate button: the schema as indented JSON, or the screen's message
// when the data text does not parse.
Result<std::string> generate_schema_text(std::string_view data_text);

inline constexpr std::string_view kGenerateInvalidDataMessage = "Please provide valid JSON data to generate schema";
inline constexpr std::string_view kSchemaGeneratedMessage = "Schema generated successfully!";

}  // namespace quillon
