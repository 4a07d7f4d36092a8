/*
 * Appends JSON text to out_ as calls arrive. Each value method first calls before_value, which
 * writes a comma only when the previous value finished, then after_value marks this one finished.
 * open_ keeps each open container's closing bracket, so end() always writes the innermost one.
 * key() writes the name and colon but does not mark a finished value, so the member value that
 * follows gets no comma.
 */
#include "core/document/json_builder.h"

#include <algorithm>

#include "core/document/write.h"

namespace quillon {

JsonBuilder& JsonBuilder::begin_object() {
  before_value();
  out_ += '{';
  open_ += '}';
  return *this;
}

JsonBuilder& JsonBuilder::begin_array() {
  before_value();
  out_ += '[';
  open_ += ']';
  return *this;
}

JsonBuilder& JsonBuilder::end() {
  // With nothing open, end() writes nothing and leaves the comma state as it is.
  if (open_.empty()) return *this;
  out_ += open_.back();
  open_.pop_back();
  return after_value();
}

// The comma before a member goes before its name; after the colon, comma_ stays false, so the
// value follows directly.
JsonBuilder& JsonBuilder::key(std::string_view name) {
  before_value();
  append_json_string(out_, name);
  out_ += ':';
  return *this;
}

JsonBuilder& JsonBuilder::string(std::string_view wtf8) {
  before_value();
  append_json_string(out_, wtf8);
  return after_value();
}

JsonBuilder& JsonBuilder::number(double value) {
  before_value();
  append_number_text(out_, value);
  return after_value();
}

JsonBuilder& JsonBuilder::boolean(bool value) {
  before_value();
  out_ += value ? "true" : "false";
  return after_value();
}

JsonBuilder& JsonBuilder::null() {
  before_value();
  out_ += "null";
  return after_value();
}

JsonBuilder& JsonBuilder::raw_page(std::string_view name, const std::vector<std::string>& items,
                                   std::size_t from, std::size_t count) {
  key(name).begin_array();
  // The end is clamped to the list. For example, with 5 items, from 3 and count 10: 3 + min(10, 2)
  // = 5. When from is past the end, end equals from and the array stays empty.
  const std::size_t end = from + std::min(count, items.size() - std::min(from, items.size()));
  for (std::size_t i = from; i < end; ++i) raw(items[i]);
  return this->end();
}

JsonBuilder& JsonBuilder::raw(std::string_view json) {
  before_value();
  out_ += json;
  return after_value();
}

JsonBuilder& JsonBuilder::value(const Document& doc, NodeId node) {
  before_value();
  append_json(out_, doc, node, Layout::Compact);
  return after_value();
}

JsonBuilder& JsonBuilder::string_or_null(const std::optional<std::string>& text) {
  return text ? string(*text) : null();
}

}  // namespace quillon
