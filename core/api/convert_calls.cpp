// Calls of the conversions: import of YAML, XML and CSV files, and export.
//
//   import_text     args {name?: file base name, mime?: media type}, body: the
//                   file's decoded text. Always answers ok; the result is
//                   {ok, convertedFrom: "xml"|"csv"|"yaml"|null, message, line?, column?}
//                   and the bulk body is the JSON text to load (when ok) or the
//                   raw text (when the conversion failed; `message` then holds
//                   the parser's error). An empty body answer means empty text.
//                   "unchanged": true (no body) when the text loads as it is.
//   export_document args {format: json|xml|csv|yaml|sql|toml|toon, table?: SQL
//                   table name, fileName?: name to hand over}, body: the JSON
//                   text. Result {format, fileName, mimeType}, bulk body: the
//                   exported text. A writer failure (CSV, SQL) is a call failure
//                   with the writer's message.
//   export_formats  the formats in menu order: [{format, extension, mimeType, fileName}],
//                   fileName being today's default name.
#include <string>

#include "core/api/registry.h"
#include "core/convert/export.h"
#include "core/convert/import.h"
#include "core/document/write.h"

namespace quillon {

namespace {

CallOutput import_text(const CallInput& in) {
  ImportRequest request;
  request.content = in.body;
  request.file_name = in.args.string("name").value_or("");
  request.mime_type = in.args.string("mime").value_or("");
  auto converted = convert_import(request);
  std::string json = "{\"ok\":";
  CallOutput out;
  if (converted.ok()) {
    const ImportResult& result = converted.value();
    json += "true,\"convertedFrom\":";
    if (result.converted_from) append_json_string(json, *result.converted_from);
    else json += "null";
    json += ",\"message\":";
    append_json_string(json, result.success_message);
    // A JSON file is loaded as it is: saying so spares sending a big text back.
    if (!result.converted_from && result.json == in.body) json += ",\"unchanged\":true";
    else out.body = std::move(converted.value().json);
  } else {
    const Error& error = converted.error();
    json += "false,\"convertedFrom\":";
    append_json_string(json, import_kind_id(choose_import(request.file_name, request.mime_type)));
    json += ",\"message\":";
    append_json_string(json, error.message.empty() ? std::string("Invalid YAML") : error.message);
    if (error.line > 0) {
      json += ",\"line\":" + std::to_string(error.line) + ",\"column\":" + std::to_string(error.column);
    }
    out.body = std::string(in.body);
  }
  json += '}';
  out.json = std::move(json);
  return out;
}

CallOutput export_call(const CallInput& in) {
  auto id = in.args.string("format");
  if (!id) return CallOutput::failure("export_document needs a format");
  auto format = export_format_from_id(*id);
  if (!format) return CallOutput::failure("Unknown export format: " + std::string(*id));
  ExportRequest request;
  request.format = *format;
  request.json_text = in.body;
  request.file_name = in.args.string("fileName");
  request.table = in.args.string("table");
  auto file = export_document(request);
  if (!file.ok())
    return CallOutput::failure(file.error().message.empty() ? "Unable to export" : file.error().message);
  std::string json = "{\"format\":";
  append_json_string(json, export_format_info(*format).id);
  json += ",\"fileName\":";
  append_json_string(json, file.value().file_name);
  json += ",\"mimeType\":";
  append_json_string(json, file.value().media_type);
  json += '}';
  CallOutput out = CallOutput::result(std::move(json));
  out.body = std::move(file.value().text);
  return out;
}

CallOutput formats_call(const CallInput&) {
  const std::string date = utc_date_today();
  std::string json = "[";
  for (const auto& info : export_formats()) {
    if (json.size() > 1) json += ',';
    json += "{\"format\":";
    append_json_string(json, info.id);
    json += ",\"extension\":";
    append_json_string(json, info.extension);
    json += ",\"mimeType\":";
    append_json_string(json, info.media_type);
    json += ",\"fileName\":";
    append_json_string(json, default_export_file_name(info.format, date));
    json += '}';
  }
  json += ']';
  return CallOutput::result(std::move(json));
}

}  // namespace

void register_convert_calls(std::vector<CallEntry>& table) {
  const auto S = ArgType::String;
  table.insert(table.end(), {
      {"import_text", Lane::Pool, {{"name", S, kOptional}, {"mime", S, kOptional}}, import_text, "Converts an opened file's text (YAML, XML, CSV) to JSON text"},
      {"export_document", Lane::Pool, {{"format", S}, {"table", S, kOptional}, {"fileName", S, kOptional}}, export_call, "Writes a JSON text as JSON, XML, CSV, YAML, SQL, TOML or TOON"},
      {"export_formats", Lane::Pool, {}, formats_call, "Lists the export formats with extensions and media types"},
  });
}

}  // namespace quillon
