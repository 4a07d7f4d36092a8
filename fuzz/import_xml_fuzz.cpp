// XML import on arbitrary bytes: never crashes, never loads anything, bounded
// in time and memory; the result always writes back as XML.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/convert/export.h"
#include "core/convert/xml_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  quillon::Document doc = quillon::import_xml(text);
  (void)quillon::write_xml_export(doc);
  return 0;
}
