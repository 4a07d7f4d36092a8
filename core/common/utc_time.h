#pragma once
// Instants as ISO 8601 UTC text.

#include <cstdint>
#include <string>

namespace quillon {

// The instant `ms` milliseconds after the epoch as 2026-03-01T08:15:30.123Z
// (proleptic Gregorian calendar). Years outside 0000-9999 take the expanded
// form (+275760, -000001).
std::string iso_utc_text(std::int64_t ms);

}  // namespace quillon
