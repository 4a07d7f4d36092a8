#include "host/links/allowed_links.h"

#include <string_view>

#include "host/common/identity.h"

namespace quillon::host {

namespace {

// The outside pages the query panel's syntax references point to: allowed as these
// exact addresses only, never as prefixes.
constexpr std::string_view kExactLinks[] = {
    "https://jqlang.org/manual/",
    "https://goessner.net/articles/JsonPath/",
};

}  // namespace

bool is_allowed_link(const std::string& url) {
  for (const auto& prefix : allowed_link_prefixes())
    if (url.compare(0, prefix.size(), prefix) == 0) return true;
  for (std::string_view exact : kExactLinks)
    if (url == exact) return true;
  return false;
}

}  // namespace quillon::host
