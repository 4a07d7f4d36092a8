#pragma once
// Seeded mock rows from a schema. The random source is a linear congruential
// generator over 32 bits, and draws happen in one fixed order, so the same
// schema, profile and seed always give the same rows (date-time strings
// aside, which count back from the given current time).

#include <cstdint>
#include <string>
#include <string_view>

#include "core/common/result.h"
#include "core/document/document.h"

namespace quillon {

struct MockSettings {
  std::string_view profile = "users";
  double count = 10;  // rows, limited to 1..5000 after dropping any fraction
  double seed = 42;
  std::int64_t now_ms = 0;  // milliseconds since 1970 for date-time strings
};

// Draws numbers in [0, 1): state = (1664525 × state + 1013904223) mod 2^32.
class MockRandom {
 public:
  explicit MockRandom(std::uint32_t state) : state_(state) {}
  double draw() {
    state_ = 1664525u * state_ + 1013904223u;  // unsigned arithmetic wraps modulo 2^32
    return state_ / 4294967296.0;
  }
  std::uint32_t pick(std::uint32_t size) {
    auto index = static_cast<std::uint32_t>(draw() * size);
    return index < size ? index : size - 1;
  }

 private:
  std::uint32_t state_;
};

// The seed with its fraction dropped, at least 1, modulo 2^32.
std::uint32_t mock_seed_state(double seed);
// Trimmed, lower-cased, runs of other characters than a-z and 0-9 as one
// hyphen; "generic" when nothing is left.
std::string mock_profile_prefix(std::string_view profile);

// An array of rows generated from schema[node], which must be an object or an
// array. Arrays in the output hold at most 100 elements, and a run that would
// produce more than 1,000,000 values stops with kMockTooLargeMessage.
Result<Document> generate_mock_rows(const Document& schema, NodeId node, const MockSettings& settings);

// The Generate button: rows as indented JSON from the schema text.
Result<std::string> generate_mock_text(std::string_view schema_text, const MockSettings& settings);

inline constexpr std::string_view kMockNeedsSchemaMessage = "Provide a valid schema first";
inline constexpr std::string_view kMockGeneratedMessage = "Generated mock data locally";
inline constexpr std::string_view kMockTooLargeMessage =
    "Mock data would have more than 1,000,000 values; lower the row count or the array sizes in the schema";
inline constexpr std::size_t kMockArrayLimit = 100;
inline constexpr std::size_t kMockValueLimit = 1'000'000;

}  // namespace quillon
