#pragma once
// Who the program is: name, version and the addresses set at build time.

#include <string>
#include <vector>

namespace quillon::host {

inline constexpr const char* kProductName = "Quillon";
inline constexpr const char* kVersion = QUILLON_VERSION;
inline constexpr const char* kDescription = "Privacy-first JSON workspace";
inline constexpr const char* kApplicationId = "dev.quillon.Quillon";

// The About dialog's text, lines joined by "\n".
std::string about_text();

// https addresses that open_external_url may hand to the desktop.
const std::vector<std::string>& allowed_link_prefixes();

// Release manifest addresses, tried in order by the update check.
const std::vector<std::string>& manifest_endpoints();

}  // namespace quillon::host
