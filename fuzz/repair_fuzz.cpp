// The whole repair on arbitrary bytes: it must not crash or hang (the engine
// and the rewrites are linear), and a reported success must be valid JSON by
// our own parser.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/document/parse.h"
#include "core/repair/repair_engine.h"
#include "core/repair/repair_json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)quillon::repair_engine(text);
  const quillon::RepairResult result = quillon::repair_json(text);
  if (result.success && !quillon::parse_json(result.fixed).ok()) __builtin_trap();
  return 0;
}
