#pragma once
// Full Unicode upper-casing of UTF-16 text, locale-independent: ß becomes SS,
// ŉ becomes ʼN, and characters outside the Basic Multilingual Plane are mapped
// as whole characters (their surrogate pairs), the way a browser's
// toUpperCase does.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillon {

std::u16string upper_case(std::u16string_view text);

namespace upper_case_data {
// Code points first..last (every `stride`-th one) map to code point + delta.
struct UpperRun {
  std::uint32_t first;
  std::uint32_t last;
  std::int32_t stride;
  std::int32_t delta;
};
// One code point that becomes two or three (unused slots are 0).
struct UpperSpecial {
  std::uint32_t code_point;
  std::uint32_t upper[3];
};
extern const UpperRun kRuns[];
extern const std::size_t kRunCount;
extern const UpperSpecial kSpecials[];
extern const std::size_t kSpecialCount;
}  // namespace upper_case_data

}  // namespace quillon
