#include "core/tools/schema/validate.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/common/decimal.h"
#include "core/common/text.h"
#include "core/document/kind_name.h"
#include "core/document/write.h"
#include "core/tools/schema/schema_keywords.h"
#include "core/tools/schema/schema_text.h"
#include "core/tools/schema/value_identity.h"

namespace quillon {

namespace {

bool has_duplicates(const Document& doc, NodeId array) {
  const std::uint32_t size = doc.size(array);
  if (size <= 16) {
    for (std::uint32_t i = 1; i < size; ++i)
      for (std::uint32_t j = 0; j < i; ++j)
        if (same_value(doc, doc.child(array, i), doc, doc.child(array, j))) return true;
    return false;
  }
  std::vector<std::pair<std::uint64_t, std::uint32_t>> hashed;
  hashed.reserve(size);
  for (std::uint32_t i = 0; i < size; ++i) hashed.emplace_back(value_hash(doc, doc.child(array, i)), i);
  std::sort(hashed.begin(), hashed.end());
  for (std::size_t start = 0; start < hashed.size();) {
    std::size_t end = start + 1;
    while (end < hashed.size() && hashed[end].first == hashed[start].first) ++end;
    for (std::size_t i = start + 1; i < end; ++i)
      for (std::size_t j = start; j < i; ++j)
        if (same_value(doc, doc.child(array, hashed[i].second), doc, doc.child(array, hashed[j].second)))
          return true;
    start = end;
  }
  return false;
}

// A container whose elements or members are being tested; the path buffer is
// cut back to the container's own path before each child.
struct Frame {
  bool object;
  NodeId value;
  SchemaKeywords* keywords;
  NodeId item_schema;  // arrays: the `items` object
  std::uint32_t next = 0;
  std::size_t path_length;
  bool root_like;  // the path is "root", whose members are written bare
};

class Validator {
 public:
  Validator(const Document& data, const Document& schema)
      : data_(data), schema_(schema), slots_(schema.node_count(), -1) {}

  std::vector<ValidationError> run(NodeId value, NodeId schema) {
    path_ = "root";
    test(value, schema);
    while (!stack_.empty()) step();
    return std::move(errors_);
  }

 private:
  SchemaKeywords& keywords(NodeId node) {
    int& slot = slots_[node];
    if (slot < 0) {
      slot = static_cast<int>(compiled_.size());
      compiled_.push_back(std::make_unique<SchemaKeywords>(read_schema_keywords(schema_, node)));
    }
    return *compiled_[static_cast<std::size_t>(slot)];
  }

  void error(std::string message) { errors_.push_back(ValidationError{path_, std::move(message)}); }

  void error_with_number(std::string_view before, NodeId number, std::string_view after = {}) {
    std::string message(before);
    append_number(message, schema_, number);
    message += after;
    error(std::move(message));
  }

  int compare_to(NodeId value, NodeId limit) const {
    return compare_numbers(data_.number(value), data_.number_source(value), schema_.number(limit),
                           schema_.number_source(limit));
  }

  bool type_matches(const SchemaKeywords& k, NodeId v) const {
    switch (data_.kind(v)) {
      case Kind::Null: return k.type_mask & kTypeNull;
      case Kind::False:
      case Kind::True: return k.type_mask & kTypeBoolean;
      case Kind::String: return k.type_mask & kTypeString;
      case Kind::Array: return k.type_mask & kTypeArray;
      case Kind::Object: return k.type_mask & kTypeObject;
      case Kind::Number:
        if (k.type_mask & kTypeNumber) return true;
        return (k.type_mask & kTypeInteger) && number_is_integer(data_.number(v), data_.number_source(v));
    }
    return false;
  }

  void test_string(SchemaKeywords& k, NodeId v) {
    std::string_view text = data_.string(v);
    if (k.min_length || k.max_length) {
      const double length = static_cast<double>(utf16_length(text));
      if (k.min_length && length < schema_.number(*k.min_length))
        error_with_number("String length must be >= ", *k.min_length);
      if (k.max_length && length > schema_.number(*k.max_length))
        error_with_number("String length must be <= ", *k.max_length);
    }
    if (k.pattern) {
      std::string_view pattern = schema_.string(*k.pattern);
      if (!k.pattern_compiled) {
        k.regex = SchemaPattern::compile(pattern);
        k.pattern_compiled = true;
      }
      if (!k.regex) return error("Invalid regex pattern in schema");
      switch (k.regex->search(text)) {
        case PatternMatch::Match: break;
        case PatternMatch::NoMatch: error("String must match pattern " + std::string(pattern)); break;
        case PatternMatch::TooComplex:
          error("Pattern " + std::string(pattern) + " is too complex to check against this string");
          break;
      }
    }
  }

  void test_number(const SchemaKeywords& k, NodeId v) {
    if (k.minimum && compare_to(v, *k.minimum) < 0) error_with_number("Value must be >= ", *k.minimum);
    if (k.maximum && compare_to(v, *k.maximum) > 0) error_with_number("Value must be <= ", *k.maximum);
    if (k.exclusive_minimum && compare_to(v, *k.exclusive_minimum) <= 0)
      error_with_number("Value must be > ", *k.exclusive_minimum);
    if (k.exclusive_maximum && compare_to(v, *k.exclusive_maximum) >= 0)
      error_with_number("Value must be < ", *k.exclusive_maximum);
    if (k.multiple_of && !number_is_multiple_of(data_.number(v), data_.number_source(v),
                                                schema_.number(*k.multiple_of),
                                                schema_.number_source(*k.multiple_of)))
      error_with_number("Value must be a multiple of ", *k.multiple_of);
  }

  void test_array(SchemaKeywords& k, NodeId v) {
    const double size = data_.size(v);
    if (k.min_items && size < schema_.number(*k.min_items))
      error_with_number("Array must have >= ", *k.min_items, " items");
    if (k.max_items && size > schema_.number(*k.max_items))
      error_with_number("Array must have <= ", *k.max_items, " items");
    if (k.unique_items && has_duplicates(data_, v)) error("Array items must be unique");
    if (k.items && data_.size(v) > 0) push(false, v, k, *k.items);
  }

  void test_object(SchemaKeywords& k, NodeId v) {
    if (k.required) {
      for (std::uint32_t i = 0; i < schema_.size(*k.required); ++i) {
        NodeId name = schema_.child(*k.required, i);
        if (schema_.kind(name) != Kind::String) continue;
        if (!data_.find(v, schema_.string(name))) {
          std::string message = "Missing required property \"";
          message += schema_.string(name);
          message += '"';
          error(std::move(message));
        }
      }
    }
    if (k.properties_is_object && data_.size(v) > 0) return push(true, v, k, 0);
    finish_object(k, v);
  }

  // The object rules that come after its members were tested.
  void finish_object(SchemaKeywords& k, NodeId v) {
    const std::uint32_t size = data_.size(v);
    if (k.no_additional && k.properties) {
      for (std::uint32_t i = 0; i < size; ++i) {
        std::string_view key = data_.key(v, i);
        if (property_schema(schema_, k, key)) continue;
        std::string message = "Additional property \"";
        message += key;
        message += "\" is not allowed";
        error(std::move(message));
      }
    }
    if (k.min_properties && size < schema_.number(*k.min_properties))
      error_with_number("Object must have >= ", *k.min_properties, " properties");
    if (k.max_properties && size > schema_.number(*k.max_properties))
      error_with_number("Object must have <= ", *k.max_properties, " properties");
  }

  void push(bool object, NodeId v, SchemaKeywords& k, NodeId item_schema) {
    stack_.push_back(Frame{object, v, &k, item_schema, 0, path_.size(), path_ == "root"});
  }

  // Tests one value at the current path.
  void test(NodeId v, NodeId s) {
    if (schema_.kind(s) != Kind::Object) return;  // arrays and other non-objects impose nothing
    SchemaKeywords& k = keywords(s);
    if (k.has_type && !type_matches(k, v)) {
      std::string message = "Expected type " + k.type_names + ", got ";
      message += kind_name(data_.kind(v));
      return error(std::move(message));
    }
    if (k.enum_values) {
      bool found = false;
      for (std::uint32_t i = 0; i < schema_.size(*k.enum_values) && !found; ++i)
        found = same_value(data_, v, schema_, schema_.child(*k.enum_values, i));
      if (!found) error(k.enum_message);
    }
    if (k.const_value && !same_value(data_, v, schema_, *k.const_value)) error(k.const_message);
    switch (data_.kind(v)) {
      case Kind::String: return test_string(k, v);
      case Kind::Number: return test_number(k, v);
      case Kind::Array: return test_array(k, v);
      case Kind::Object: return test_object(k, v);
      default: return;
    }
  }

  void step() {
    Frame& f = stack_.back();
    if (f.root_like) path_.assign("root");
    else path_.resize(f.path_length);
    const std::uint32_t size = data_.size(f.value);
    if (!f.object) {
      if (f.next >= size) return stack_.pop_back();
      const std::uint32_t i = f.next++;
      path_ += '[';
      path_ += std::to_string(i);
      path_ += ']';
      return test(data_.child(f.value, i), f.item_schema);  // may reallocate the stack
    }
    if (f.next >= size) {
      SchemaKeywords& k = *f.keywords;
      NodeId v = f.value;
      stack_.pop_back();
      return finish_object(k, v);
    }
    const std::uint32_t i = f.next++;
    std::string_view key = data_.key(f.value, i);
    auto member_schema = property_schema(schema_, *f.keywords, key);
    if (!member_schema || schema_.kind(*member_schema) != Kind::Object) return;
    if (f.root_like) path_.assign(key);
    else (path_ += '.') += key;
    test(data_.child(f.value, i), *member_schema);
  }

  const Document& data_;
  const Document& schema_;
  std::vector<int> slots_;  // schema node -> index in compiled_, -1 before first use
  std::vector<std::unique_ptr<SchemaKeywords>> compiled_;
  std::string path_;
  std::vector<Frame> stack_;
  std::vector<ValidationError> errors_;
};

}  // namespace

std::vector<ValidationError> validate_value(const Document& data, NodeId data_node, const Document& schema,
                                            NodeId schema_node) {
  return Validator(data, schema).run(data_node, schema_node);
}

std::vector<ValidationError> validate_value(const Document& data, const Document& schema) {
  return validate_value(data, data.root(), schema, schema.root());
}

std::optional<ValidationResult> validate_texts(std::string_view data_text, std::string_view schema_text) {
  if (is_blank(data_text) || is_blank(schema_text)) return std::nullopt;
  auto data = parse_data_text(data_text);
  if (!data.ok()) return ValidationResult{false, {{"root", std::string(kInvalidDataMessage)}}};
  auto schema = parse_schema_text(schema_text);
  if (!schema.ok()) return ValidationResult{false, {{"schema", std::string(kInvalidSchemaMessage)}}};
  ValidationResult result;
  result.errors = validate_value(data.value(), schema.value());
  result.valid = result.errors.empty();
  return result;
}

}  // namespace quillon
