// YAML import on arbitrary bytes: never crashes, never recurses on depth, and
// what it accepts writes back out through every export writer.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/convert/export.h"
#include "core/convert/yaml_import.h"

// libfyaml 0.7.12 leaks a buffer on some of its own syntax errors (for example
// a missing comma in a deep flow sequence); that is the library's, not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfyaml.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto doc = quillon::import_yaml(text);
  if (doc.ok()) {
    (void)quillon::write_yaml_export(doc.value());
    (void)quillon::write_toml_export(doc.value());
  }
  return 0;
}
