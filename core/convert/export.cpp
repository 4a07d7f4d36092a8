/*
 * Holds the table of export formats and the entry points that choose a writer for each one.
 * export_document passes the request to write_export, which parses the JSON text and hands the
 * document to one of the seven writers; it then fills in the file name (the given one or a dated
 * default) and the media type from kFormats. Lookups by format or by id walk kFormats in order, so
 * the table's order is also the order export_formats returns. Text that fails to parse never
 * reaches the writers: write_export decides per format what to produce instead.
 */
#include "core/convert/export.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "core/convert/export_parts.h"
#include "core/document/parse.h"

namespace quillon {

namespace {

// One row per ExportFormat enumerator; export_format_info falls back to the first row for any
// format it cannot find.
constexpr std::array<ExportFormatInfo, 7> kFormats{{
    {ExportFormat::Json, "json", "json", "application/json"},
    {ExportFormat::Xml, "xml", "xml", "application/xml"},
    {ExportFormat::Csv, "csv", "csv", "text/csv"},
    {ExportFormat::Yaml, "yaml", "yaml", "application/x-yaml"},
    {ExportFormat::Sql, "sql", "sql", "text/sql"},
    {ExportFormat::Toml, "toml", "toml", "text/toml"},
    {ExportFormat::Toon, "toon", "toon", "text/plain"},
}};

// Folds ASCII A–Z only; every other byte, including UTF-8 bytes, must match exactly.
bool equals_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

std::span<const ExportFormatInfo> export_formats() { return kFormats; }

const ExportFormatInfo& export_format_info(ExportFormat format) {
  for (const auto& info : kFormats)
    if (info.format == format) return info;
  // Reached only for a format with no row in kFormats; it answers with the JSON entry instead of
  // failing.
  return kFormats[0];
}

std::optional<ExportFormat> export_format_from_id(std::string_view id) {
  for (const auto& info : kFormats)
    if (equals_ignoring_case(info.id, id)) return info.format;
  return std::nullopt;
}

std::string utc_date_today() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm parts{};
  // Fills the parts in UTC, so the date does not depend on the local time zone.
  gmtime_r(&now, &parts);
  char buffer[32];
  // tm_year counts years since 1900 and tm_mon runs from 0 to 11, so both are shifted to give the
  // zero-padded YYYY-MM-DD form.
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
  return buffer;
}

std::string default_export_file_name(ExportFormat format, std::string_view utc_date) {
  std::string name = "export-";
  name += utc_date;
  name += '.';
  name += export_format_info(format).extension;
  return name;
}

std::string default_export_file_name(ExportFormat format) {
  return default_export_file_name(format, utc_date_today());
}

Result<std::string> write_export(ExportFormat format, std::string_view json_text, std::string_view table) {
  auto parsed = parse_json(json_text);
  if (!parsed.ok()) {
    switch (format) {
      // CSV has no form for text that is not JSON, so it fails with kCsvFailure.
      case ExportFormat::Csv: return Result<std::string>::failure(std::string(kCsvFailure));
      case ExportFormat::Xml: return Result<std::string>::success(xml_for_unparsed(json_text));
      case ExportFormat::Sql: return Result<std::string>::success(sql_for_unparsed(json_text, table));
      // JSON, YAML, TOML and TOON return the unparsed text unchanged.
      default: return Result<std::string>::success(std::string(json_text));
    }
  }
  const Document& doc = parsed.value();
  switch (format) {
    case ExportFormat::Json: return Result<std::string>::success(write_json_export(doc));
    case ExportFormat::Xml: return Result<std::string>::success(write_xml_export(doc));
    case ExportFormat::Csv: return write_csv_export(doc);
    case ExportFormat::Yaml: return Result<std::string>::success(write_yaml_export(doc));
    case ExportFormat::Sql: return write_sql_export(doc, table);
    case ExportFormat::Toml: return Result<std::string>::success(write_toml_export(doc));
    case ExportFormat::Toon: return Result<std::string>::success(write_toon_export(doc));
  }
  // Reached only if format holds a value outside the enumerators.
  return Result<std::string>::failure("Unable to export");
}

Result<ExportFile> export_document(const ExportRequest& request) {
  // The table falls back to kDefaultSqlTable when absent; every format but SQL ignores it.
  auto text = write_export(request.format, request.json_text, request.table.value_or(kDefaultSqlTable));
  if (!text.ok()) return Result<ExportFile>::failure(text.error());
  ExportFile file;
  file.text = std::move(text.value());
  // An empty given name counts as absent and gets the dated default, such as
  // export-YYYY-MM-DD.csv.
  file.file_name = request.file_name && !request.file_name->empty() ? std::string(*request.file_name)
                                                                     : default_export_file_name(request.format);
  file.media_type = std::string(export_format_info(request.format).media_type);
  return Result<ExportFile>::success(std::move(file));
}

}  // namespace quillon
