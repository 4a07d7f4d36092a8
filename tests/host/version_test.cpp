/*
 * parse_version splits a version at dots and keeps each part's leading digits, dropping parts with
 * none or too large to fit. is_newer_version compares the parsed lists position by position, after
 * trimming spaces and a lowercase "v".
 */
#include "host/update/version.h"

#include <gtest/gtest.h>

using quillon::host::is_newer_version;
using quillon::host::parse_version;

TEST(Version, ParsesLeadingDigitsOfEachPart) {
  EXPECT_EQ(parse_version("0.1.8"), (std::vector<std::uint64_t>{0, 1, 8}));
  EXPECT_EQ(parse_version("0.1.8-beta.2"), (std::vector<std::uint64_t>{0, 1, 8, 2}));
  EXPECT_EQ(parse_version("V1.0"), (std::vector<std::uint64_t>{0}));  // "V1" has no leading digit
  EXPECT_EQ(parse_version(""), (std::vector<std::uint64_t>{}));
  EXPECT_EQ(parse_version("1.99999999999999999999.3"), (std::vector<std::uint64_t>{1, 3}));  // too large: dropped
}

TEST(Version, ComparesPositionByPosition) {
  struct Case {
    const char* latest;
    const char* current;
    bool newer;
  };
  // "V1.0" is not newer because an uppercase V is not stripped, so it parses as {0}.
  const Case cases[] = {
      {"0.1.10", "0.1.9", true},   {"0.1.8.0", "0.1.8", false}, {"0.1.8-beta.2", "0.1.8", true},
      {"V1.0", "0.1.8", false},    {"v0.2.0", "0.1.8", true},   {"  v0.1.9 ", "0.1.8", true},
      {"0.1.8", "0.1.8", false},   {"0.1.7", "0.1.8", false},   {"1", "0.9.9", true},
  };
  for (const auto& c : cases) EXPECT_EQ(is_newer_version(c.latest, c.current), c.newer) << c.latest << " vs " << c.current;
}
