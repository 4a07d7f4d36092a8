#pragma once
#include <webkit2/webkit2.h>

#include "host/common/host_context.h"

namespace quillon::host {

// The web context: persistent storage under the user's data directory, the
// app:// scheme, the sandbox, and automation when asked for.
WebKitWebContext* create_web_context(HostContext& ctx);

// The view: the host channel, locked navigation, no new windows, the inspector
// only with --inspect.
WebKitWebView* create_web_view(HostContext& ctx);

}  // namespace quillon::host
