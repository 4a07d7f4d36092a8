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

// The options for this run: the built-in ones, unless the program runs under
// automation (--automation) and its command line names a test manifest address
// (--update-manifest-url=https://…, repeatable, tried in order) together with the
// authority that signed the test server (--update-ca-file=PATH). Without
// --automation, or with only one of the two, both are ignored: a user's program
// always asks the built-in addresses and trusts only the system's store.
UpdateCheckOptions update_options_for_run(const std::vector<std::string>& args, bool automation);

// Parses a manifest text (byte-order marks at the start removed) and answers
// the result JSON {"currentVersion", "update"}; failures read
// "Invalid update manifest: …".
Result<std::string> evaluate_manifest(std::string_view text, const std::string& current_version);

// Runs the whole check; blocking, call it off the interface thread.
Result<std::string> fetch_latest_update(const UpdateCheckOptions& options);

}  // namespace quillon::host
