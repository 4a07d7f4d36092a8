// Schema validation with an arbitrary schema and data (split at the first NUL
// byte, or in the middle), including arbitrary `pattern` texts, references
// and formats (checked when the input's length is odd): it must answer errors
// or valid, never crash or hang.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/tools/schema/generate.h"
#include "core/tools/schema/validate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t split = input.find('\0');
  std::string_view schema = split == std::string_view::npos ? input.substr(0, size / 2) : input.substr(0, split);
  std::string_view value = split == std::string_view::npos ? input.substr(size / 2) : input.substr(split + 1);
  (void)quillon::validate_texts(value, schema, quillon::ValidationOptions{size % 2 == 1});
  (void)quillon::generate_schema_text(value);
  return 0;
}
