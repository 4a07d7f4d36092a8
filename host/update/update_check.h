#pragma once
// The update check: fetches the release manifest from each address in turn
// over HTTPS (certificate checked, 15 s per request, https-only redirects, at
// most 1 MiB read) and answers whether a newer release exists.

#include <string>
#include <string_view>
#include <vector>

#include "core/common/result.h"

namespace quillon::host {

struct UpdateCheckOptions {
  std::vector<std::string> endpoints;
  std::string current_version;
  std::string ca_file;  // empty: the system's trust store
  long timeout_ms = 15000;
};

// The options the program uses: the built-in addresses and the system store.
UpdateCheckOptions default_update_options();

// Parses a manifest text (byte-order marks at the start removed) and answers
// the result JSON {"currentVersion", "update"}; failures read
// "Invalid update manifest: …".
Result<std::string> evaluate_manifest(std::string_view text, const std::string& current_version);

// Runs the whole check; blocking, call it off the interface thread.
Result<std::string> fetch_latest_update(const UpdateCheckOptions& options);

}  // namespace quillon::host
