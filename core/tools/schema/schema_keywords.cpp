/*
 * Reads one schema object into a SchemaKeywords record: each keyword is kept as a node of the same
 * document when it has the JSON kind it needs, and left empty when it is absent or of another
 * kind. The messages for `type`, `enum` and `const` are built here once. The draft decides which
 * spellings are read and whether `$ref` hides its siblings. property_schema then finds member
 * schemas of `properties`, building a name index on the record the first time a large object is
 * asked.
 */
#include "core/tools/schema/schema_keywords.h"

#include "core/document/write.h"

namespace quillon {

namespace {

// Absent members and members of another kind both give nullopt, so a value such as "minLength":
// "3" imposes nothing.
std::optional<NodeId> member_of_kind(const Document& schema, NodeId node, std::string_view name, Kind kind) {
  auto found = schema.find(node, name);
  if (found && schema.kind(*found) == kind) return found;
  return std::nullopt;
}

// A subschema: an object or a boolean. Anything else imposes nothing.
std::optional<NodeId> schema_member(const Document& schema, NodeId node, std::string_view name) {
  auto found = schema.find(node, name);
  if (!found) return std::nullopt;
  Kind kind = schema.kind(*found);
  if (kind == Kind::Object || kind == Kind::True || kind == Kind::False) return found;
  return std::nullopt;
}

// Each name has its own bit, so a `type` array ORs its entries: ["string", "null"] gives 4 | 1 =
// 5.
std::uint8_t type_bit(std::string_view name) {
  if (name == "null") return kTypeNull;
  if (name == "boolean") return kTypeBoolean;
  if (name == "string") return kTypeString;
  if (name == "number") return kTypeNumber;
  if (name == "integer") return kTypeInteger;
  if (name == "array") return kTypeArray;
  if (name == "object") return kTypeObject;
  return 0;  // any other name matches nothing
}

// A type entry as the message shows it: names as they are, anything else as
// its compact JSON.
void add_type_entry(SchemaKeywords& k, const Document& schema, NodeId entry) {
  // A non-string entry still shows in type_names but adds no bit, and an unknown name adds bit 0.
  if (schema.kind(entry) == Kind::String) {
    k.type_names += schema.string(entry);
    k.type_mask |= type_bit(schema.string(entry));
  } else {
    append_json(k.type_names, schema, entry, Layout::Compact);
  }
}

// then and else are read only beside if, so a lone then or else stays empty; the 2020-12 keywords
// stay empty under draft-07.
void read_applicators(SchemaKeywords& k, const Document& schema, NodeId node, SchemaDraft draft) {
  k.all_of = member_of_kind(schema, node, "allOf", Kind::Array);
  k.any_of = member_of_kind(schema, node, "anyOf", Kind::Array);
  k.one_of = member_of_kind(schema, node, "oneOf", Kind::Array);
  k.not_schema = schema_member(schema, node, "not");
  k.if_schema = schema_member(schema, node, "if");
  if (k.if_schema) {
    k.then_schema = schema_member(schema, node, "then");
    k.else_schema = schema_member(schema, node, "else");
  }
  if (draft == SchemaDraft::Draft2020) {
    k.dynamic_ref = member_of_kind(schema, node, "$dynamicRef", Kind::String);
    k.unevaluated_items = schema_member(schema, node, "unevaluatedItems");
    k.unevaluated_properties = schema_member(schema, node, "unevaluatedProperties");
  }
}

}  // namespace

SchemaKeywords read_schema_keywords(const Document& schema, NodeId node, SchemaDraft draft) {
  SchemaKeywords k;
  k.node = node;
  k.ref = member_of_kind(schema, node, "$ref", Kind::String);
  // Under draft-07 only the reference is kept: every sibling keyword stays at its default, and
  // leaf is false.
  if (k.ref && draft == SchemaDraft::Draft7) {
    k.leaf = false;
    return k;
  }
  if (auto type = schema.find(node, "type")) {
    k.has_type = true;
    if (schema.kind(*type) == Kind::Array) {
      for (std::uint32_t i = 0; i < schema.size(*type); ++i) {
        if (i) k.type_names += " or ";
        add_type_entry(k, schema, schema.child(*type, i));
      }
    } else {
      add_type_entry(k, schema, *type);
    }
  }
  if ((k.enum_values = member_of_kind(schema, node, "enum", Kind::Array))) {
    k.enum_message = "Value must be one of: ";
    for (std::uint32_t i = 0; i < schema.size(*k.enum_values); ++i) {
      if (i) k.enum_message += ", ";
      append_json(k.enum_message, schema, schema.child(*k.enum_values, i), Layout::Compact);
    }
  }
  // `const` is kept whatever its kind, null and false included, since any value can be the
  // constant.
  if ((k.const_value = schema.find(node, "const"))) {
    k.const_message = "Value must be exactly ";
    append_json(k.const_message, schema, *k.const_value, Layout::Compact);
  }
  k.min_length = member_of_kind(schema, node, "minLength", Kind::Number);
  k.max_length = member_of_kind(schema, node, "maxLength", Kind::Number);
  k.pattern = member_of_kind(schema, node, "pattern", Kind::String);
  k.format = member_of_kind(schema, node, "format", Kind::String);
  k.minimum = member_of_kind(schema, node, "minimum", Kind::Number);
  k.maximum = member_of_kind(schema, node, "maximum", Kind::Number);
  k.exclusive_minimum = member_of_kind(schema, node, "exclusiveMinimum", Kind::Number);
  k.exclusive_maximum = member_of_kind(schema, node, "exclusiveMaximum", Kind::Number);
  k.multiple_of = member_of_kind(schema, node, "multipleOf", Kind::Number);

  k.min_items = member_of_kind(schema, node, "minItems", Kind::Number);
  k.max_items = member_of_kind(schema, node, "maxItems", Kind::Number);
  if (auto unique = schema.find(node, "uniqueItems")) k.unique_items = schema.kind(*unique) == Kind::True;
  if (draft == SchemaDraft::Draft2020) k.tuple = member_of_kind(schema, node, "prefixItems", Kind::Array);
  // An `items` array is the tuple whenever no `prefixItems` array was found, under 2020-12 as
  // well.
  if (!k.tuple) k.tuple = member_of_kind(schema, node, "items", Kind::Array);  // the tuple form of draft-07
  // An `items` schema (object or boolean) covers every item after the tuple; otherwise
  // `additionalItems` does, but only after a tuple and never beside a 2020-12 `prefixItems`
  // member. Draft-07 {"items": [...], "additionalItems": false} gives rest_items the false node.
  if (auto items = schema_member(schema, node, "items")) k.rest_items = items;
  else if (k.tuple && !(draft == SchemaDraft::Draft2020 && schema.find(node, "prefixItems")))
    k.rest_items = schema_member(schema, node, "additionalItems");
  k.contains = schema_member(schema, node, "contains");
  if (draft == SchemaDraft::Draft2020 && k.contains) {
    k.min_contains = member_of_kind(schema, node, "minContains", Kind::Number);
    k.max_contains = member_of_kind(schema, node, "maxContains", Kind::Number);
  }

  k.required = member_of_kind(schema, node, "required", Kind::Array);
  if ((k.properties = schema.find(node, "properties")))
    k.properties_is_object = schema.kind(*k.properties) == Kind::Object;
  if (auto patterns = member_of_kind(schema, node, "patternProperties", Kind::Object)) {
    for (std::uint32_t i = 0; i < schema.size(*patterns); ++i) {
      NodeId member = schema.child(*patterns, i);
      Kind kind = schema.kind(member);
      // Members that are not schemas are skipped while index keeps the position within
      // patternProperties, so indices can jump: a number member at position 1 leaves entries 0 and
      // 2.
      if (kind != Kind::Object && kind != Kind::True && kind != Kind::False) continue;
      // The pattern is the member's name: keep the name's node by looking it
      // up as a string later; here only its index matters.
      k.pattern_properties.push_back(PatternProperty{i, member, false, nullptr});
    }
    if (!k.pattern_properties.empty()) k.pattern_properties_node = *patterns;
  }
  // no_additional is set only by the literal false; any object schema leaves it false whatever it
  // asks.
  if ((k.additional = schema_member(schema, node, "additionalProperties")))
    k.no_additional = schema.kind(*k.additional) == Kind::False;
  k.min_properties = member_of_kind(schema, node, "minProperties", Kind::Number);
  k.max_properties = member_of_kind(schema, node, "maxProperties", Kind::Number);
  if (draft == SchemaDraft::Draft7) {
    // Draft-07 `dependencies` mixes name arrays and schemas in one object, so both fields name
    // that same node.
    k.dependent_required = k.dependent_schemas = member_of_kind(schema, node, "dependencies", Kind::Object);
  } else {
    k.dependent_required = member_of_kind(schema, node, "dependentRequired", Kind::Object);
    k.dependent_schemas = member_of_kind(schema, node, "dependentSchemas", Kind::Object);
  }
  k.property_names = schema_member(schema, node, "propertyNames");

  read_applicators(k, schema, node, draft);
  // leaf looks only at references and the applicators read above: a schema with `properties` or
  // `items` and none of these is still a leaf.
  k.leaf = !(k.ref || k.dynamic_ref || k.all_of || k.any_of || k.one_of || k.not_schema || k.if_schema);
  return k;
}

// Objects of 16 members or fewer are scanned in order on each call; larger ones build
// property_index on the first call and reuse it on the same record. With duplicate keys both paths
// return the first member, since emplace keeps the first index.
std::optional<NodeId> property_schema(const Document& schema, SchemaKeywords& k, std::string_view name) {
  if (!k.properties_is_object) return std::nullopt;
  const NodeId properties = *k.properties;
  const std::uint32_t size = schema.size(properties);
  if (size <= 16) {
    for (std::uint32_t i = 0; i < size; ++i)
      if (schema.key(properties, i) == name) return schema.child(properties, i);
    return std::nullopt;
  }
  if (!k.property_index) {
    k.property_index = std::make_unique<std::unordered_map<std::string_view, std::uint32_t>>();
    for (std::uint32_t i = 0; i < size; ++i) k.property_index->emplace(schema.key(properties, i), i);
  }
  auto it = k.property_index->find(name);
  if (it == k.property_index->end()) return std::nullopt;
  return schema.child(properties, it->second);
}

}  // namespace quillon
