// The schema screen's calls: validation, generation, the library and mock
// rows. Texts travel as arguments; the data text may come as the body instead,
// for large documents. Messages the screen shows as toasts come back as
// "message" (on success) or as the call's error.
#include <chrono>
#include <cmath>
#include <string>

#include "core/api/registry.h"
#include "core/document/json_builder.h"
#include "core/tools/schema/generate.h"
#include "core/tools/schema/library.h"
#include "core/tools/schema/mock.h"
#include "core/tools/schema/schema_text.h"
#include "core/tools/schema/validate.h"

namespace quillon {

namespace {

std::string_view data_text(const CallInput& in) { return in.args.string("data").value_or(in.body); }

// Answer: null while a text is blank, else {"valid","errors":[{"path","message"}]}.
CallOutput validate_schema_call(const CallInput& in) {
  auto result = validate_texts(data_text(in), in.args.string_or("schema", ""),
                               ValidationOptions{in.args.boolean("formats").value_or(false)});
  if (!result) return CallOutput::result("null");
  JsonBuilder b;
  b.begin_object().field("valid", result->valid).key("errors").begin_array();
  for (const auto& error : result->errors) b.begin_object().field("path", error.path).field("message", error.message).end();
  return CallOutput::result(b.end().end().take());
}

// {"<name>": text, "message": what the screen tells the user}
CallOutput text_with_message(std::string_view name, const std::string& text, std::string_view message) {
  JsonBuilder b;
  b.begin_object().field(name, text).field("message", message).end();
  return CallOutput::result(b.take());
}

CallOutput generate_schema_call(const CallInput& in) {
  auto schema = generate_schema_text(data_text(in));
  if (!schema.ok()) return CallOutput::failure(schema.error().message);
  return text_with_message("schema", schema.value(), kSchemaGeneratedMessage);
}

CallOutput schema_library_call(const CallInput&) {
  JsonBuilder b;
  b.begin_object().key("categories").begin_array();
  for (std::string_view category : schema_library_categories()) b.string(category);
  b.end().key("schemas").begin_array();
  for (const LibrarySchema& entry : schema_library()) {
    b.begin_object()
        .field("name", entry.name)
        .field("description", entry.description)
        .field("category", entry.category)
        .field("schema", library_schema_text(entry))
        .field("message", library_loaded_message(entry))
        .end();
  }
  return CallOutput::result(b.end().end().take());
}

// Arguments: "schema" (text), "profile", "count", "seed", and optionally "now"
// (milliseconds since 1970) so that date-time strings can be reproduced.
CallOutput generate_mock_data_call(const CallInput& in) {
  MockSettings settings;
  settings.profile = in.args.string("profile").value_or("");
  settings.count = in.args.number("count").value_or(10);
  settings.seed = in.args.number("seed").value_or(42);
  if (auto now = in.args.number("now"); now && std::isfinite(*now) && std::fabs(*now) < 8.64e15) {
    settings.now_ms = static_cast<std::int64_t>(*now);
  } else {
    settings.now_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  }
  auto rows = generate_mock_text(in.args.string("schema").value_or(""), settings);
  if (!rows.ok()) return CallOutput::failure(rows.error().message);
  return text_with_message("rows", rows.value(), kMockGeneratedMessage);
}

// "pane": "data" or "schema" (a schema may not be null).
CallOutput schema_format_call(const CallInput& in) {
  SchemaPane pane = in.args.string("pane").value_or("data") == "schema" ? SchemaPane::Schema : SchemaPane::Data;
  auto text = in.args.string("text");
  auto formatted = format_schema_pane(text ? *text : in.body, pane);
  if (!formatted.ok())
    return CallOutput::failure(pane == SchemaPane::Schema ? "Invalid Schema" : "Invalid JSON");
  return CallOutput::result(json_object_with("text", formatted.value()));
}

}  // namespace

void register_schema_calls(std::vector<CallEntry>& table) {
  const auto S = ArgType::String;
  const auto N = ArgType::Number;
  table.insert(table.end(), {
      {"validate_schema", Lane::Pool, {{"data", S, kOptional}, {"schema", S, kOptional}, {"formats", ArgType::Bool, kOptional}}, validate_schema_call, "Validates \"data\" (or the body) against the \"schema\" text (\"formats\": check format too)"},
      {"generate_schema", Lane::Pool, {{"data", S, kOptional}}, generate_schema_call, "A schema derived from \"data\" (or the body), as indented JSON"},
      {"schema_library", Lane::Pool, {}, schema_library_call, "The ready-made schemas by category"},
      {"generate_mock_data", Lane::Pool, {{"schema", S, kOptional}, {"profile", S, kOptional}, {"count", N, kOptional}, {"seed", N, kOptional}, {"now", N, kOptional}}, generate_mock_data_call, "Seeded mock rows from the \"schema\" text"},
      {"schema_format", Lane::Pool, {{"text", S, kOptional}, {"pane", S, kOptional}}, schema_format_call, "A schema screen \"text\" as indented JSON (\"pane\": data or schema)"},
  });
}

}  // namespace quillon
