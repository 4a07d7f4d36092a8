#pragma once
#include <string>

namespace quillon::host {

inline constexpr const char* kLinkNotAllowed = "That download link is not allowed.";

// Byte-for-byte, case-sensitive: a prefix match against the product's https hosts,
// or one of a few outside addresses matched whole.
bool is_allowed_link(const std::string& url);

}  // namespace quillon::host
