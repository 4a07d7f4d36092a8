#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace quillon::host {

// "0.1.8-beta.2" → 0, 1, 8, 2: the leading digits of each dot-separated part;
// parts without a leading digit, or too large for 64 bits, are dropped.
std::vector<std::uint64_t> parse_version(std::string_view text);

// True when `latest` is newer than `current` (trimmed, leading lower-case "v"
// removed, missing positions counting as 0).
bool is_newer_version(std::string_view latest, std::string_view current);

}  // namespace quillon::host
