// The schema screen's calls: validation, generation, the library and mock
// rows. The data and schema texts travel as arguments ("data", "schema") or are
// named by the versions the host holds them under ("dataTextId",
// "schemaTextId", see hold_text), so a big text is not sent again on every
// pause in typing; the data text may also come as the body. Messages the
// screen shows as toasts come back as "message" (on success) or as the call's
// error.
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "core/api/registry.h"
#include "core/common/text.h"
#include "core/document/json_builder.h"
#include "core/tools/schema/generate.h"
#include "core/tools/schema/library.h"
#include "core/tools/schema/mock.h"
#include "core/tools/schema/schema_text.h"
#include "core/tools/schema/validate.h"

namespace quillon {

namespace {

// A text by argument, by held version or, for the data, as the body. A named
// text the host no longer holds is a failure (the page then sends it again).
struct PaneText {
  std::string_view text;
  std::shared_ptr<const std::string> held;
};

Result<PaneText> pane_text(const CallInput& in, std::string_view name, bool body_too) {
  auto named = text_arg(in, name);
  if (!named.ok()) return Result<PaneText>::failure(named.error());
  if (named.value()) return Result<PaneText>::success(PaneText{named.value()->text, named.value()->held});
  return Result<PaneText>::success(PaneText{body_too ? in.body : std::string_view(), nullptr});
}

void append_result(JsonBuilder& b, const ValidationResult& result) {
  b.begin_object().field("valid", result.valid).key("errors").begin_array();
  for (const auto& error : result.errors) b.begin_object().field("path", error.path).field("message", error.message).end();
  b.end().end();
}

// Answer: {"dataValid","schemaValid","result"}: whether each text parses (a
// blank one does, as {}), and the validation result, null while a text is
// blank or when "validate" is false (the other tabs only mark the panes).
CallOutput validate_schema_call(const CallInput& in) {
  auto data_text = pane_text(in, "data", true);
  if (!data_text.ok()) return CallOutput::failure(data_text.error().message);
  auto schema_text = pane_text(in, "schema", false);
  if (!schema_text.ok()) return CallOutput::failure(schema_text.error().message);
  auto data = parse_data_text(data_text.value().text);
  auto schema = parse_schema_text(schema_text.value().text);
  JsonBuilder b;
  b.begin_object().field("dataValid", data.ok()).field("schemaValid", schema.ok()).key("result");
  const bool blank = is_blank(data_text.value().text) || is_blank(schema_text.value().text);
  if (blank || !in.args.boolean("validate").value_or(true)) {
    b.null();
  } else if (!data.ok()) {
    append_result(b, ValidationResult{false, {{"root", std::string(kInvalidDataMessage)}}});
  } else if (!schema.ok()) {
    append_result(b, ValidationResult{false, {{"schema", std::string(kInvalidSchemaMessage)}}});
  } else {
    ValidationResult result;
    result.errors = validate_value(data.value(), schema.value(),
                                   ValidationOptions{in.args.boolean("formats").value_or(false)});
    result.valid = result.errors.empty();
    append_result(b, result);
  }
  return CallOutput::result(b.end().take());
}

// {"<name>": text, "message": what the screen tells the user}
CallOutput text_with_message(std::string_view name, const std::string& text, std::string_view message) {
  JsonBuilder b;
  b.begin_object().field(name, text).field("message", message).end();
  return CallOutput::result(b.take());
}

CallOutput generate_schema_call(const CallInput& in) {
  auto data = pane_text(in, "data", true);
  if (!data.ok()) return CallOutput::failure(data.error().message);
  auto schema = generate_schema_text(data.value().text);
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

// Arguments: the schema text ("schema" or "schemaTextId"), "profile", "count", "seed", and optionally "now"
// (milliseconds since 1970) so that date-time strings can be reproduced.
CallOutput generate_mock_data_call(const CallInput& in) {
  auto schema = pane_text(in, "schema", false);
  if (!schema.ok()) return CallOutput::failure(schema.error().message);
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
  auto rows = generate_mock_text(schema.value().text, settings);
  if (!rows.ok()) return CallOutput::failure(rows.error().message);
  return text_with_message("rows", rows.value(), kMockGeneratedMessage);
}

// "text" (or the body, or a held text named by "textId"); "pane": "data" or
// "schema" (a schema may not be null).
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
  const auto B = ArgType::Bool;
  const auto C = ArgType::Count;
  table.insert(table.end(), {
      {"validate_schema", Lane::Pool, {{"data", S, kOptional}, {"schema", S, kOptional}, {"dataTextId", C, kOptional}, {"schemaTextId", C, kOptional}, {"formats", B, kOptional}, {"validate", B, kOptional}}, validate_schema_call, "Whether the data and schema texts parse, and the data validated against the schema (\"formats\": check format too; \"validate\": false only checks the texts)"},
      {"generate_schema", Lane::Pool, {{"data", S, kOptional}, {"dataTextId", C, kOptional}}, generate_schema_call, "A schema derived from \"data\" (or dataTextId, or the body), as indented JSON"},
      {"schema_library", Lane::Pool, {}, schema_library_call, "The ready-made schemas by category"},
      {"generate_mock_data", Lane::Pool, {{"schema", S, kOptional}, {"schemaTextId", C, kOptional}, {"profile", S, kOptional}, {"count", N, kOptional}, {"seed", N, kOptional}, {"now", N, kOptional}}, generate_mock_data_call, "Seeded mock rows from the \"schema\" text (or schemaTextId)"},
      {"schema_format", Lane::Pool, {{"text", S, kOptional}, {"pane", S, kOptional}}, schema_format_call, "A schema screen \"text\" (or the body) as indented JSON (\"pane\": data or schema)"},
  });
}

}  // namespace quillon
