#pragma once
// What one schema object asks for, read once per schema node so that testing
// millions of values does not look up keywords again for each of them.
// Subschemas are kept as nodes of the same document; references are resolved
// on first use (schema_set.h).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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

// Draft-07 (and the drafts before it) or 2020-12 (and 2019-09), chosen by the
// root's `$schema`; draft-07 when it is absent or unknown.
enum class SchemaDraft : std::uint8_t { Draft7, Draft2020 };

// A schema: a node of one of the schema documents (0 is the user's schema).
struct SchemaAt {
  std::uint16_t doc = 0;
  NodeId node = 0;
};

// A resolved `$ref`: the target, or why there is none.
struct ResolvedRef {
  bool done = false;
  bool ok = false;
  SchemaAt target;
  std::string message;
};

struct PatternProperty {
  std::uint32_t index;  // the member of `patternProperties`: its name is the pattern
  NodeId schema;
  bool compiled = false;
  std::unique_ptr<SchemaPattern> regex;  // null when the pattern does not compile
};

struct SchemaKeywords {
  std::uint16_t doc = 0;
  NodeId node = 0;
  std::uint32_t resource = 0;  // the schema resource ($id) it belongs to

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
  std::optional<NodeId> format;          // a string

  std::optional<NodeId> minimum, maximum, exclusive_minimum, exclusive_maximum, multiple_of;

  std::optional<NodeId> min_items, max_items;
  bool unique_items = false;
  std::optional<NodeId> tuple;        // draft-07 `items` array or `prefixItems`
  std::optional<NodeId> rest_items;   // schema for the items after the tuple (or all items)
  std::optional<NodeId> contains;
  std::optional<NodeId> min_contains, max_contains;  // 2020-12, numbers
  std::optional<NodeId> unevaluated_items;

  std::optional<NodeId> required;    // an array
  std::optional<NodeId> properties;  // present, of any kind
  bool properties_is_object = false;
  std::vector<PatternProperty> pattern_properties;
  NodeId pattern_properties_node = 0;
  std::optional<NodeId> additional;  // additionalProperties, any schema
  bool no_additional = false;        // additionalProperties is exactly false
  std::optional<NodeId> min_properties, max_properties;
  std::optional<NodeId> dependent_required;  // object of name arrays (draft-07 `dependencies` too)
  std::optional<NodeId> dependent_schemas;   // object of schemas (draft-07 `dependencies` too)
  std::optional<NodeId> property_names;
  std::optional<NodeId> unevaluated_properties;
  // Names of `properties` to member index, for objects with many properties.
  std::unique_ptr<std::unordered_map<std::string_view, std::uint32_t>> property_index;

  std::optional<NodeId> ref, dynamic_ref;  // strings
  ResolvedRef ref_target, dynamic_ref_target;
  std::optional<NodeId> all_of, any_of, one_of;  // arrays
  std::optional<NodeId> not_schema, if_schema, then_schema, else_schema;

  // No keyword that applies other schemas: a scalar can be tested at once.
  bool leaf = true;
};

// Reads the keywords of schema[node], which must be an object. In draft-07 a
// `$ref` stands alone: the other keywords beside it are not read.
SchemaKeywords read_schema_keywords(const Document& schema, NodeId node, SchemaDraft draft);

// The member schema of `properties` for this name, if the properties object
// holds one.
std::optional<NodeId> property_schema(const Document& schema, SchemaKeywords& keywords, std::string_view name);

}  // namespace quillon
