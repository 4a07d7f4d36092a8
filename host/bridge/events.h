#pragma once
#include <optional>
#include <string>

namespace quillon::host {

// Sends a host event to the page; name and payload travel as JSON literals,
// never as script text. A page that is not listening simply misses it.
void emit_host_event(const std::string& name, const std::optional<std::string>& payload);

}  // namespace quillon::host
