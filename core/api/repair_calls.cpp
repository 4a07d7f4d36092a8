// The Fix action: the body is the editor text; the answer is what the
// workspace does with it (the notification to show and whether the text is
// replaced), with the repair's own result.
#include <string>

#include "core/api/registry.h"
#include "core/document/write.h"
#include "core/repair/repair_json.h"

namespace quillon {

namespace {

std::string outcome_json(const FixOutcome& outcome) {
  std::string out = "{\"status\":";
  append_json_string(out, fix_status_name(outcome.status));
  out += ",\"notice\":";
  append_json_string(out, outcome.notice);
  out += ",\"message\":";
  append_json_string(out, outcome.message);
  out += ",\"replace\":";
  out += outcome.replaces_text ? "true" : "false";
  out += ",\"fixed\":";
  append_json_string(out, outcome.repair.fixed);
  out += ",\"success\":";
  out += outcome.repair.success ? "true" : "false";
  out += ",\"changes\":[";
  for (std::size_t k = 0; k < outcome.repair.changes.size(); ++k) {
    if (k > 0) out += ',';
    append_json_string(out, outcome.repair.changes[k]);
  }
  out += "]}";
  return out;
}

CallOutput repair_call(const CallInput& in) { return CallOutput::result(outcome_json(fix_json(in.body))); }

}  // namespace

void register_repair_calls(std::vector<CallEntry>& table) {
  table.insert(table.end(), {
      {"repair_json", Lane::Pool, {}, repair_call, "Fix action: repairs the body text; answers status, notice, message, replace, success, changes"},
  });
}

}  // namespace quillon
