#pragma once
// What one schema object asks for, read once per schema node so that testing
// millions of values does not look up keywords again for each of them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/document/document.h"
#include "core/tools/schema/pattern.h"

namespace quillon {

enum TypeBit : std::uint8_t {
  kTypeNull = 1,
  kTypeBoolean = 2,
  kTypeString = 4,
  kTypeNumber = 8,
  kTypeInteger = 16,
  kTypeArray = 32,
  kTypeObject = 64,
};

struct SchemaKeywords {
  bool has_type = false;
  std::uint8_t type_mask = 0;
  std::string type_names;  // joined with " or " for the message

  std::optional<NodeId> enum_values;  // an array
  std::string enum_message;
  std::optional<NodeId> const_value;
  std::string const_message;

  std::optional<NodeId> min_length, max_length;  // numbers
  std::optional<NodeId> pattern;                 // a string
  bool pattern_compiled = false;
  std::unique_ptr<SchemaPattern> regex;  // null when the pattern does not compile

  std::optional<NodeId> minimum, maximum, exclusive_minimum, exclusive_maximum, multiple_of;

  std::optional<NodeId> min_items, max_items;
  bool unique_items = false;
  std::optional<NodeId> items;  // an object

  std::optional<NodeId> required;    // an array
  std::optional<NodeId> properties;  // present, of any kind
  bool properties_is_object = false;
  bool no_additional = false;  // additionalProperties is exactly false
  std::optional<NodeId> min_properties, max_properties;
  // Names of `properties` to member index, for objects with many properties.
  std::unique_ptr<std::unordered_map<std::string_view, std::uint32_t>> property_index;
};

// Reads the keywords of schema[node], which must be an object.
SchemaKeywords read_schema_keywords(const Document& schema, NodeId node);

// The member schema of `properties` for this name, if the properties object
// holds one.
std::optional<NodeId> property_schema(const Document& schema, SchemaKeywords& keywords, std::string_view name);

}  // namespace quillon
