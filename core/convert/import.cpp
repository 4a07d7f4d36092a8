/*
 * Decides how an opened file becomes JSON text and runs that conversion. convert_import calls
 * choose_import, then either copies the content unchanged or builds a Document with the XML, CSV
 * or YAML importer and writes it as indented JSON. The success message and the converted_from id
 * are both derived from the chosen kind, so the two switch functions must cover the same kinds as
 * choose_import.
 */
#include "core/convert/import.h"

#include "core/convert/csv_import.h"
#include "core/convert/xml_import.h"
#include "core/convert/yaml_import.h"
#include "core/document/write.h"

namespace quillon {

namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

ImportKind choose_import(std::string_view file_name, std::string_view mime_type) {
  const std::size_t dot = file_name.rfind('.');
  // A name with no dot is compared whole as the extension, so a file named "csv" counts as CSV;
  // "data.JSON" gives "json".
  const std::string extension = lower(dot == std::string_view::npos ? file_name : file_name.substr(dot + 1));
  const std::string mime = lower(mime_type);
  // This is a substring test: "text/x-yaml" and "application/xml" both match, and so does any type
  // that merely contains those letters.
  const auto mime_has = [&](std::string_view part) { return mime.find(part) != std::string::npos; };
  // The order of these checks settles conflicts: data.csv reported as text/xml is imported as XML.
  if (mime_has("xml") || extension == "xml") return ImportKind::Xml;
  if (mime_has("csv") || extension == "csv") return ImportKind::Csv;
  if (mime_has("yaml") || mime_has("yml") || extension == "yaml" || extension == "yml") return ImportKind::Yaml;
  return ImportKind::PassThrough;
}

std::string_view import_kind_id(ImportKind kind) {
  switch (kind) {
    case ImportKind::Xml: return "xml";
    case ImportKind::Csv: return "csv";
    case ImportKind::Yaml: return "yaml";
    case ImportKind::PassThrough: break;
  }
  // PassThrough gives an empty id; convert_import returns before asking for it, so converted_from
  // stays absent.
  return {};
}

std::string_view import_success_message(ImportKind kind) {
  switch (kind) {
    case ImportKind::Xml: return "XML file converted to JSON!";
    case ImportKind::Csv: return "CSV file converted to JSON!";
    case ImportKind::Yaml: return "YAML file converted to JSON!";
    case ImportKind::PassThrough: break;
  }
  return "File imported successfully!";
}

Result<ImportResult> convert_import(const ImportRequest& request) {
  const ImportKind kind = choose_import(request.file_name, request.mime_type);
  ImportResult result;
  result.success_message = std::string(import_success_message(kind));
  if (kind == ImportKind::PassThrough) {
    result.json = std::string(request.content);
    return Result<ImportResult>::success(std::move(result));
  }
  result.converted_from = std::string(import_kind_id(kind));
  Document doc;
  if (kind == ImportKind::Xml) {
    doc = import_xml(request.content);
  } else if (kind == ImportKind::Csv) {
    doc = import_csv(request.content);
  } else {
    auto yaml = import_yaml(request.content);
    // Only the YAML importer can fail; its message is passed on unchanged.
    if (!yaml.ok()) return Result<ImportResult>::failure(yaml.error());
    doc = std::move(yaml.value());
  }
  result.json = write_json(doc, doc.root(), Layout::Indented);
  return Result<ImportResult>::success(std::move(result));
}

}  // namespace quillon
