// CSV import on arbitrary bytes: never crashes; the result writes back as CSV
// and SQL.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/convert/csv_import.h"
#include "core/convert/export.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  quillon::Document doc = quillon::import_csv(text);
  (void)quillon::write_csv_export(doc);
  (void)quillon::write_sql_export(doc);
  return 0;
}
