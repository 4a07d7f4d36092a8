// The schema screen's calls: validation, generation, the library and mock
// rows. The data and schema texts travel as arguments ("data", "schema") or are
// named by the versions the host holds them under ("dataTextId",
// "schemaTextId", see hold_text), so a big text is not sent again on every
// pause in typing; the data text may also come as the body. Messages the
// screen shows as toasts come back as "message" (on success) or as the call's
// error.
//
// A big document can break a schema in a hundred thousand places: with
// "limit", validate_schema answers the first errors and their count, and
// schema_errors answers any range of them. The last validation of two held
// texts is kept (its errors already written as JSON), so paging through it
// neither parses nor validates again.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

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

std::string error_json(std::string_view path, std::string_view message) {
  JsonBuilder b;
  b.begin_object().field("path", path).field("message", message).end();
  return b.take();
}

// One validation of two texts, its errors written as JSON once.
struct Validation {
  bool data_valid = false;
  bool schema_valid = false;
  bool has_result = false;  // false while a text is blank
  std::vector<std::string> errors;
};

std::shared_ptr<const Validation> validate_texts(std::string_view data_text, std::string_view schema_text, bool formats) {
  auto data = parse_data_text(data_text);
  auto schema = parse_schema_text(schema_text);
  auto out = std::make_shared<Validation>();
  out->data_valid = data.ok();
  out->schema_valid = schema.ok();
  out->has_result = !is_blank(data_text) && !is_blank(schema_text);
  if (!out->has_result) return out;
  if (!data.ok()) {
    out->errors.push_back(error_json("root", kInvalidDataMessage));
  } else if (!schema.ok()) {
    out->errors.push_back(error_json("schema", kInvalidSchemaMessage));
  } else {
    auto errors = validate_value(data.value(), schema.value(), ValidationOptions{formats});
    out->errors.reserve(errors.size());
    for (const auto& error : errors) out->errors.push_back(error_json(error.path, error.message));
  }
  return out;
}

// The last validation of two held texts, known by the texts themselves: a text
// released and held again under a new id is another text.
struct CachedValidation {
  std::weak_ptr<const std::string> data;
  std::weak_ptr<const std::string> schema;
  bool formats = false;
  std::shared_ptr<const Validation> result;
};
std::mutex cache_mutex;
CachedValidation cache;

std::shared_ptr<const Validation> validation(const PaneText& data, const PaneText& schema, bool formats) {
  if (!data.held || !schema.held) return validate_texts(data.text, schema.text, formats);
  {
    std::lock_guard lock(cache_mutex);
    if (cache.result && cache.formats == formats && cache.data.lock() == data.held && cache.schema.lock() == schema.held)
      return cache.result;
  }
  auto fresh = validate_texts(data.text, schema.text, formats);
  std::lock_guard lock(cache_mutex);
  cache = {data.held, schema.held, formats, fresh};
  return fresh;
}

Result<std::shared_ptr<const Validation>> validation_of(const CallInput& in) {
  using Answer = Result<std::shared_ptr<const Validation>>;
  auto data = pane_text(in, "data", true);
  if (!data.ok()) return Answer::failure(data.error().message);
  auto schema = pane_text(in, "schema", false);
  if (!schema.ok()) return Answer::failure(schema.error().message);
  return Answer::success(validation(data.value(), schema.value(), in.args.boolean("formats").value_or(false)));
}

// Answer: {"dataValid","schemaValid","result"}: whether each text parses (a
// blank one does, as {}), and the validation result, null while a text is
// blank or when "validate" is false (the other tabs only mark the panes).
// With "limit", the result's errors hold the first `limit` only and
// "errorCount" counts them all.
CallOutput validate_schema_call(const CallInput& in) {
  JsonBuilder b;
  if (!in.args.boolean("validate").value_or(true)) {
    auto data_text = pane_text(in, "data", true);
    if (!data_text.ok()) return CallOutput::failure(data_text.error().message);
    auto schema_text = pane_text(in, "schema", false);
    if (!schema_text.ok()) return CallOutput::failure(schema_text.error().message);
    b.begin_object()
        .field("dataValid", parse_data_text(data_text.value().text).ok())
        .field("schemaValid", parse_schema_text(schema_text.value().text).ok())
        .field("result", nullptr)
        .end();
    return CallOutput::result(b.take());
  }
  auto validated = validation_of(in);
  if (!validated.ok()) return CallOutput::failure(validated.error().message);
  const Validation& v = *validated.value();
  b.begin_object().field("dataValid", v.data_valid).field("schemaValid", v.schema_valid).key("result");
  if (!v.has_result) return CallOutput::result(b.null().end().take());
  b.begin_object().field("valid", v.errors.empty());
  const auto limit = in.args.count("limit");
  b.raw_page("errors", v.errors, 0, limit.value_or(v.errors.size()));
  if (limit) b.field("errorCount", v.errors.size());
  return CallOutput::result(b.end().end().take());
}

// Answer: {"from","total","errors"}: the errors from `from` on, at most `count`.
CallOutput schema_errors_call(const CallInput& in) {
  auto validated = validation_of(in);
  if (!validated.ok()) return CallOutput::failure(validated.error().message);
  const Validation& v = *validated.value();
  if (!v.has_result) return CallOutput::failure("Nothing to validate: the data or the schema is blank");
  const std::size_t from = in.args.count("from").value_or(0);
  JsonBuilder b;
  b.begin_object().field("from", from).field("total", v.errors.size());
  b.raw_page("errors", v.errors, from, in.args.count("count").value_or(v.errors.size()));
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
      {"validate_schema", Lane::Pool, {{"data", S, kOptional}, {"schema", S, kOptional}, {"dataTextId", C, kOptional}, {"schemaTextId", C, kOptional}, {"formats", B, kOptional}, {"validate", B, kOptional}, {"limit", C, kOptional}}, validate_schema_call, "Whether the data and schema texts parse, and the data validated against the schema (\"formats\": check format too; \"validate\": false only checks the texts; \"limit\" answers the first errors only); the last validation of two held texts is kept"},
      {"schema_errors", Lane::Pool, {{"data", S, kOptional}, {"schema", S, kOptional}, {"dataTextId", C, kOptional}, {"schemaTextId", C, kOptional}, {"formats", B, kOptional}, {"from", C, kOptional}, {"count", C, kOptional}}, schema_errors_call, "The validation errors from \"from\" on (at most \"count\") of the data against the schema, as validate_schema names them"},
      {"generate_schema", Lane::Pool, {{"data", S, kOptional}, {"dataTextId", C, kOptional}}, generate_schema_call, "A schema derived from \"data\" (or dataTextId, or the body), as indented JSON"},
      {"schema_library", Lane::Pool, {}, schema_library_call, "The ready-made schemas by category"},
      {"generate_mock_data", Lane::Pool, {{"schema", S, kOptional}, {"schemaTextId", C, kOptional}, {"profile", S, kOptional}, {"count", N, kOptional}, {"seed", N, kOptional}, {"now", N, kOptional}}, generate_mock_data_call, "Seeded mock rows from the \"schema\" text (or schemaTextId)"},
      {"schema_format", Lane::Pool, {{"text", S, kOptional}, {"pane", S, kOptional}}, schema_format_call, "A schema screen \"text\" (or the body) as indented JSON (\"pane\": data or schema)"},
  });
}

}  // namespace quillon
