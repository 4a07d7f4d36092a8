// Structural diff over two arbitrary texts (split at the first NUL byte, or in
// the middle): parsing either side must fail cleanly or compare without
// crashing, and the comparison must be symmetric in what it finds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/tools/diff/diff.h"
#include "core/tools/diff/side_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t split = input.find('\0');
  std::string_view left_text = split == std::string_view::npos ? input.substr(0, size / 2) : input.substr(0, split);
  std::string_view right_text = split == std::string_view::npos ? input.substr(size / 2) : input.substr(split + 1);
  auto left = quillon::parse_side_text(left_text);
  auto right = quillon::parse_side_text(right_text);
  if (!left.ok() || !right.ok()) return 0;
  auto forward = quillon::diff_values(left.value(), right.value());
  auto backward = quillon::diff_values(right.value(), left.value());
  if (forward.size() != backward.size()) std::abort();
  if (forward.empty() != quillon::values_equal(left.value(), 0, right.value(), 0)) std::abort();
  if (!quillon::diff_values(left.value(), left.value()).empty()) std::abort();
  return 0;
}
