/*
 * Runs a script in the view that calls the bridge's delivery entry with the event name and the
 * payload, each encoded as a JSON string, or null when there is no payload. Nothing happens
 * without a view, and the script's result is not awaited.
 */
#include "host/bridge/events.h"

#include "core/document/write.h"
#include "host/common/host_context.h"

namespace quillon::host {

void emit_host_event(const std::string& name, const std::optional<std::string>& payload) {
  WebKitWebView* view = host_context().view;
  if (!view) return;
  std::string script = "window.__quillonHostEvent && window.__quillonHostEvent(" + json_string(name) + "," +
                       (payload ? json_string(*payload) : std::string("null")) + ")";
  webkit_web_view_evaluate_javascript(view, script.c_str(), static_cast<gssize>(script.size()), nullptr,
                                      "quillon-host-event", nullptr, nullptr, nullptr);
}

}  // namespace quillon::host
