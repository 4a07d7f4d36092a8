#pragma once
// Import: turns the text of an opened file into JSON text. The conversion is
// chosen by media type and file name (XML before CSV before YAML); anything
// else passes through unchanged. Converted documents are written as pretty JSON.

#include <optional>
#include <string>
#include <string_view>

#include "core/common/result.h"

namespace quillon {

enum class ImportKind { PassThrough, Xml, Csv, Yaml };

struct ImportRequest {
  std::string_view content;    // the whole file, decoded
  std::string_view file_name;  // base name, may be empty
  std::string_view mime_type;  // as the platform reports it, may be empty
};

struct ImportResult {
  std::string json;
  std::optional<std::string> converted_from;  // "xml", "csv", "yaml"; absent when passed through
  std::string success_message;
};

ImportKind choose_import(std::string_view file_name, std::string_view mime_type);
std::string_view import_kind_id(ImportKind kind);  // "xml", "csv", "yaml"; empty for pass-through
std::string_view import_success_message(ImportKind kind);

// Fails only for YAML (syntax errors, repeated keys, too many aliases), with
// the parser's message, which names the line and column.
Result<ImportResult> convert_import(const ImportRequest& request);

// The accepted types the import file choosers offer.
inline constexpr std::string_view kImportAcceptedTypes =
    ".json,application/json,.xml,text/xml,.csv,text/csv,.yaml,.yml,application/x-yaml,text/yaml,text/x-yaml";

}  // namespace quillon
