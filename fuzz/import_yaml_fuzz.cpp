// YAML import on arbitrary bytes: never crashes, never recurses on depth, and
// what it accepts writes back out through every export writer.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/convert/export.h"
#include "core/convert/yaml_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto doc = quillon::import_yaml(text);
  if (doc.ok()) {
    (void)quillon::write_yaml_export(doc.value());
    (void)quillon::write_toml_export(doc.value());
  }
  return 0;
}
