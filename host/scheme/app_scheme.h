#pragma once
#include <webkit2/webkit2.h>

namespace quillon::host {

// Serves the packaged interface at app://quillon/ and runs core calls posted
// to app://quillon/core/<name> on worker threads.
void register_app_scheme(WebKitWebContext* context);

}  // namespace quillon::host
