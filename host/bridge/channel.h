#pragma once
#include <webkit2/webkit2.h>

namespace quillon::host {

// Registers the "quillon" script-message handler (with reply) on the view's
// content manager, and injects the bridge script.
void install_channel(WebKitUserContentManager* manager);

}  // namespace quillon::host
