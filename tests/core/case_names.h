#pragma once
// Names for the cases of parameterised tests, so that ctest and --gtest_filter
// show "Csv/ExportExample.WritesTheListedText/3_a_1_b_x" instead of a byte
// dump of the case struct. The index keeps two cases with the same opening
// words apart.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace quillon::test {

// The index, then the first letters and digits of `text` in words joined by
// '_' (the only characters a test name may hold), cut at about forty.
inline std::string case_name(std::size_t index, std::string_view text) {
  constexpr std::size_t kLongest = 40;
  std::string name = std::to_string(index);
  bool gap = true;
  for (char c : text) {
    if (name.size() >= kLongest) break;
    const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!word) {
      gap = true;
      continue;
    }
    if (gap) name += '_';
    name += c;
    gap = false;
  }
  return name;
}

// A name generator that names each case by one of its text fields:
// INSTANTIATE_TEST_SUITE_P(Rules, EngineRepairs, Values(...), NameFrom<&Case::input>()).
template <auto Field>
struct NameFrom {
  template <typename Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    return case_name(info.index, info.param.*Field);
  }
};

}  // namespace quillon::test
