#include "host/links/allowed_links.h"

#include "host/common/identity.h"

namespace quillon::host {

bool is_allowed_link(const std::string& url) {
  for (const auto& prefix : allowed_link_prefixes())
    if (url.compare(0, prefix.size(), prefix) == 0) return true;
  return false;
}

}  // namespace quillon::host
