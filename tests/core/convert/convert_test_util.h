#pragma once
// Helpers for the conversion tests: run a writer or an importer on a text and
// compare with lines.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/convert/export.h"
#include "core/convert/import.h"
#include "core/document/parse.h"
#include "core/document/write.h"

namespace quillon::test {

inline std::string lines(std::initializer_list<std::string_view> parts) {
  std::string out;
  bool first = true;
  for (auto part : parts) {
    if (!first) out += '\n';
    first = false;
    out += part;
  }
  return out;
}

inline std::string exported(ExportFormat format, std::string_view json, std::string_view table = kDefaultSqlTable) {
  auto result = write_export(format, json, table);
  EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error().message);
  return result.ok() ? result.value() : std::string();
}

inline std::string compact(const Document& doc) { return write_json(doc, doc.root(), Layout::Compact); }

// The compact form of a JSON text (to compare pretty output by value and order).
inline std::string compact(std::string_view json) {
  auto doc = parse_json(json);
  EXPECT_TRUE(doc.ok()) << json;
  return doc.ok() ? compact(doc.value()) : std::string();
}

}  // namespace quillon::test
