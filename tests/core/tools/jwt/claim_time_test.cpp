/*
 * Tests the two helpers behind time claims. read_time_number turns text into a double the way a
 * browser's number conversion would, or nullopt when the text is not a finite number. utc_text
 * writes seconds since the epoch as ISO 8601 UTC text with milliseconds, or nullopt when the time
 * is out of range.
 */
#include "core/tools/jwt/claim_time.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quillon {
namespace {

TEST(ClaimTime, ReadsNumbersTheWayABrowserDoes) {
  struct Case {
    std::string text;
    std::optional<double> value;
  };
  // Accepted: white space of the wide kinds around the number, a sign on decimals, leading zeros,
  // a bare leading or trailing point, and unsigned 0x, 0o and 0b prefixes. Rejected: blank text,
  // digit separators, signed or empty prefixes, hex floats, infinity and NaN spellings, and
  // overflow. Underflow gives 0, and a tiny mantissa with a huge exponent still yields 0.1.
  const std::vector<Case> cases = {
      {"1700000000", 1700000000},
      {"  42\n", 42},
      {"\xC2\xA0" "42\xE2\x80\xA8", 42},  // wide white space around
      {"+5", 5},
      {"-5", -5},
      {"007", 7},
      {"1.5e3", 1500},
      {"1E-3", 0.001},
      {".5", 0.5},
      {"5.", 5},
      {"0x1F", 31},
      {"0X1f", 31},
      {"0o17", 15},
      {"0b101", 5},
      {"0x10000000000000000", 18446744073709551616.0},
      {"1e-400", 0},  // underflows to zero, still a number
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"abc", std::nullopt},
      {"1 2", std::nullopt},
      {"1e", std::nullopt},
      {"e5", std::nullopt},
      {".", std::nullopt},
      {"1_000", std::nullopt},
      {"-0x1", std::nullopt},  // no sign with a prefix
      {"0x", std::nullopt},
      {"0b2", std::nullopt},
      {"0x1.8p1", std::nullopt},
      {"Infinity", std::nullopt},
      {"-Infinity", std::nullopt},
      {"inf", std::nullopt},
      {"NaN", std::nullopt},
      {"1e400", std::nullopt},
      {"-1e400", std::nullopt},
      {"0." + std::string(400, '0') + "1e400", 0.1},
      {std::string(400, '9'), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(read_time_number(c.text), c.value) << c.text;
}

TEST(ClaimTime, UtcTextWithMilliseconds) {
  struct Case {
    double seconds;
    std::optional<std::string> text;
  };
  // Sub-millisecond fractions are cut toward zero, and negative times count back from the epoch.
  // Years after 9999 get a plus sign and six digits, and years before 0 get a minus sign. Plus or
  // minus 8.64e12 seconds is the last accepted value, so one millisecond beyond either end gives
  // nullopt.
  const std::vector<Case> cases = {
      {0, "1970-01-01T00:00:00.000Z"},
      {1772352930, "2026-03-01T08:15:30.000Z"},
      {951825600, "2000-02-29T12:00:00.000Z"},
      {1.5, "1970-01-01T00:00:01.500Z"},
      {0.0004, "1970-01-01T00:00:00.000Z"},   // fraction of a millisecond cut
      {-0.0004, "1970-01-01T00:00:00.000Z"},  // toward zero
      {-1.5, "1969-12-31T23:59:58.500Z"},
      {253402300799.999, "9999-12-31T23:59:59.999Z"},
      {253402300800, "+010000-01-01T00:00:00.000Z"},
      {-62167219200, "0000-01-01T00:00:00.000Z"},
      {-62198755200, "-000001-01-01T00:00:00.000Z"},
      {8.64e12, "+275760-09-13T00:00:00.000Z"},
      {-8.64e12, "-271821-04-20T00:00:00.000Z"},
      {8.64e12 + 0.001, std::nullopt},
      {-8.64e12 - 0.001, std::nullopt},
      {1e300, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(utc_text(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace quillon
