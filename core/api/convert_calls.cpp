// Calls of the conversions: import of YAML, XML and CSV files, and export.
//
//   import_text     args {name?: file base name, mediaType?: media type}, body: the
//                   file's decoded text. Always answers ok; the result is
//                   {ok, convertedFrom: "xml"|"csv"|"yaml"|null, message, line?, column?}
//                   and the bulk body is the JSON text to load (when ok) or the
//                   raw text (when the conversion failed; `message` then holds
//                   the parser's error). An empty body answer means empty text.
//                   "unchanged": true (no body) when the text loads as it is.
//                   A converted text of 256 KiB or more is held under "textId";
//                   with {hold: true} it is only held (text_answer.h).
//   export_document args {format: json|xml|csv|yaml|sql|toml|toon, table?: SQL
//                   table name, fileName?: name to hand over}, body: the JSON
//                   text. Result {format, fileName, mediaType}, bulk body: the
//                   exported text. A writer failure (CSV, SQL) is a call failure
//                   with the writer's message. A blank text is not exported:
//                   {format, blank: true}, no body (the window says there is
//                   nothing to export).
//   export_formats  the formats in menu order: [{format, extension, mediaType, fileName}],
//                   fileName being today's default name.
#include <string>

#include "core/api/registry.h"
#include "core/api/text_answer.h"
#include "core/common/text.h"
#include "core/convert/export.h"
#include "core/convert/import.h"
#include "core/document/json_builder.h"

namespace quillon {

namespace {

CallOutput import_text(const CallInput& in) {
  ImportRequest request;
  request.content = in.body;
  request.file_name = in.args.string_or("name", "");
  request.mime_type = in.args.string_or("mediaType", "");
  auto converted = convert_import(request);
  JsonBuilder b;
  b.begin_object();
  if (!converted.ok()) {
    const Error& error = converted.error();
    b.field("ok", false)
        .field("convertedFrom", import_kind_id(choose_import(request.file_name, request.mime_type)))
        .field("message", error.message.empty() ? std::string("Invalid YAML") : error.message);
    if (error.line > 0) b.field("line", error.line).field("column", error.column);
    return CallOutput::bulk(b.end().take(), std::string(in.body));
  }
  ImportResult& result = converted.value();
  b.field("ok", true).field("convertedFrom", result.converted_from).field("message", result.success_message);
  // A JSON file is loaded as it is: saying so spares sending a big text back.
  if (!result.converted_from && result.json == in.body) return CallOutput::result(b.field("unchanged", true).end().take());
  return text_answer(b, std::move(result.json), in.documents, in.args.boolean("hold").value_or(false));
}

CallOutput export_call(const CallInput& in) {
  auto id = *in.args.string("format");
  auto format = export_format_from_id(id);
  if (!format) return CallOutput::failure("Unknown export format: " + std::string(id));
  if (is_blank(in.body))
    return CallOutput::result(JsonBuilder().begin_object().field("format", export_format_info(*format).id).field("blank", true).end().take());
  ExportRequest request;
  request.format = *format;
  request.json_text = in.body;
  request.file_name = in.args.string("fileName");
  request.table = in.args.string("table");
  auto file = export_document(request);
  if (!file.ok())
    return CallOutput::failure(file.error().message.empty() ? "Unable to export" : file.error().message);
  JsonBuilder b;
  b.begin_object()
      .field("format", export_format_info(*format).id)
      .field("fileName", file.value().file_name)
      .field("mediaType", file.value().media_type)
      .end();
  return CallOutput::bulk(b.take(), std::move(file.value().text));
}

CallOutput formats_call(const CallInput&) {
  const std::string date = utc_date_today();
  JsonBuilder b;
  b.begin_array();
  for (const auto& info : export_formats()) {
    b.begin_object()
        .field("format", info.id)
        .field("extension", info.extension)
        .field("mediaType", info.media_type)
        .field("fileName", default_export_file_name(info.format, date))
        .end();
  }
  return CallOutput::result(b.end().take());
}

}  // namespace

void register_convert_calls(std::vector<CallEntry>& table) {
  const auto S = ArgType::String;
  table.insert(table.end(), {
      {"import_text", Lane::Pool, {{"name", S, kOptional}, {"mediaType", S, kOptional}, {"hold", ArgType::Bool, kOptional}}, import_text, "Converts an opened file's text (YAML, XML, CSV) to JSON text"},
      {"export_document", Lane::Pool, {{"format", S}, {"table", S, kOptional}, {"fileName", S, kOptional}}, export_call, "Writes a JSON text as JSON, XML, CSV, YAML, SQL, TOML or TOON"},
      {"export_formats", Lane::Pool, {}, formats_call, "Lists the export formats with extensions and media types"},
  });
}

}  // namespace quillon
