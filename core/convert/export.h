#pragma once
// Export: the seven writers that turn a JSON text into another format, with the
// file name and media type the download hand-over needs.
//
// Each writer parses the text as standard JSON itself. A text that does not
// parse is written unchanged (JSON, YAML, TOML, TOON), wrapped (XML, SQL) or
// refused (CSV). CSV and SQL also refuse documents whose table would exceed
// `kMaxExportCells`, rather than exhausting memory.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/common/result.h"
#include "core/document/document.h"

namespace quillon {

enum class ExportFormat { Json, Xml, Csv, Yaml, Sql, Toml, Toon };

struct ExportFormatInfo {
  ExportFormat format;
  std::string_view id;          // "json", as the Export menu and the CLI name it
  std::string_view extension;   // "json"
  std::string_view media_type;  // "application/json"
};

// In the Export menu's order: JSON, XML, CSV, YAML, SQL, TOML, TOON.
std::span<const ExportFormatInfo> export_formats();
const ExportFormatInfo& export_format_info(ExportFormat format);
std::optional<ExportFormat> export_format_from_id(std::string_view id);  // case-insensitive

// "export-" + the UTC date (YYYY-MM-DD) + "." + extension.
std::string default_export_file_name(ExportFormat format);
std::string default_export_file_name(ExportFormat format, std::string_view utc_date);
std::string utc_date_today();

inline constexpr std::string_view kDefaultSqlTable = "export_table";
// Rows times columns above which CSV and SQL refuse to write.
inline constexpr std::size_t kMaxExportCells = 50'000'000;
inline constexpr std::string_view kCsvFailure = "Unable to convert JSON to CSV";
inline constexpr std::string_view kSqlFailure = "Unable to convert JSON to SQL";

// Writers over a parsed document.
std::string write_json_export(const Document& doc);
std::string write_xml_export(const Document& doc);
Result<std::string> write_csv_export(const Document& doc);
std::string write_yaml_export(const Document& doc);
Result<std::string> write_sql_export(const Document& doc, std::string_view table = kDefaultSqlTable);
std::string write_toml_export(const Document& doc);
std::string write_toon_export(const Document& doc);

// The same writers over a JSON text, with the rules for text that does not parse.
Result<std::string> write_export(ExportFormat format, std::string_view json_text,
                                 std::string_view table = kDefaultSqlTable);

struct ExportFile {
  std::string text;
  std::string file_name;
  std::string media_type;
};

// The export action's product: the written text under the given file name (or
// the default one), with the format's media type.
struct ExportRequest {
  ExportFormat format = ExportFormat::Json;
  std::string_view json_text;
  std::optional<std::string_view> file_name;
  std::optional<std::string_view> table;  // SQL only
};
Result<ExportFile> export_document(const ExportRequest& request);

}  // namespace quillon
