#pragma once
// Writes small JSON answers (call results, summaries) without hand-placed
// punctuation: the builder puts the commas, colons and brackets; strings get
// the one writer's escaping, numbers its number text.
//
//   JsonBuilder b;
//   b.begin_object().field("name", "x").key("rows").begin_array();
//   for (...) b.number(i);
//   b.end().end();
//   std::string json = b.take();
//
// Compact output only; for documents and big texts use write.h.

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/document/document.h"

namespace quillon {

class JsonBuilder {
 public:
  JsonBuilder& begin_object();
  JsonBuilder& begin_array();
  // Closes the innermost open object or array.
  JsonBuilder& end();
  // The name of the next member (inside an object only).
  JsonBuilder& key(std::string_view name);

  JsonBuilder& string(std::string_view wtf8);
  JsonBuilder& number(double value);
  template <std::integral T>
    requires(!std::same_as<T, bool>)
  JsonBuilder& number(T value) {
    before_value();
    out_ += std::to_string(value);
    return after_value();
  }
  JsonBuilder& boolean(bool value);
  JsonBuilder& null();
  // A text that is already JSON, put in as it stands.
  JsonBuilder& raw(std::string_view json);
  // A value of a document, compact.
  JsonBuilder& value(const Document& doc, NodeId node);
  // The text, or null when there is none.
  JsonBuilder& string_or_null(const std::optional<std::string>& text);

  // key(name) then the value.
  JsonBuilder& field(std::string_view name, std::string_view text) { return key(name).string(text); }
  JsonBuilder& field(std::string_view name, const char* text) { return key(name).string(text); }
  JsonBuilder& field(std::string_view name, const std::string& text) { return key(name).string(text); }
  JsonBuilder& field(std::string_view name, bool value) { return key(name).boolean(value); }
  JsonBuilder& field(std::string_view name, double value) { return key(name).number(value); }
  template <std::integral T>
    requires(!std::same_as<T, bool>)
  JsonBuilder& field(std::string_view name, T value) {
    return key(name).number(value);
  }
  JsonBuilder& field(std::string_view name, std::nullptr_t) { return key(name).null(); }
  JsonBuilder& field(std::string_view name, const std::optional<std::string>& text) {
    return key(name).string_or_null(text);
  }
  JsonBuilder& raw_field(std::string_view name, std::string_view json) { return key(name).raw(json); }
  // key(name) then an array of the texts [from, from + count) of `items` (each already
  // JSON), cut at the end of `items`: one page of a kept list.
  JsonBuilder& raw_page(std::string_view name, const std::vector<std::string>& items, std::size_t from,
                        std::size_t count);

  // The JSON text so far; take() when every container is closed.
  const std::string& text() const { return out_; }
  std::string take() { return std::move(out_); }
  // Containers still open (0 when the value is complete).
  std::size_t depth() const { return open_.size(); }

 private:
  void before_value() {
    if (comma_) out_ += ',';
    comma_ = false;
  }
  JsonBuilder& after_value() {
    comma_ = true;
    return *this;
  }

  std::string out_;
  std::string open_;  // the closing bracket of each open container, innermost last
  bool comma_ = false;  // a value was just completed: the next one needs a comma
};

// A one-member object {"name": value}: the commonest small answer.
template <class T>
std::string json_object_with(std::string_view name, const T& value) {
  JsonBuilder b;
  b.begin_object().field(name, value).end();
  return b.take();
}

}  // namespace quillon
