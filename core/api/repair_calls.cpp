// The Fix action: the body is the editor text; the answer is what the
// workspace does with it (the notification to show and whether the text is
// replaced), with the repair's own result. The text that replaces the
// editor's is the bulk body, as for the other text actions.
#include <string>

#include "core/api/registry.h"
#include "core/api/text_answer.h"
#include "core/document/json_builder.h"
#include "core/repair/repair_json.h"

namespace quillon {

namespace {

CallOutput repair_call(const CallInput& in) {
  FixOutcome outcome = fix_json(in.body);
  JsonBuilder b;
  b.begin_object()
      .field("status", fix_status_name(outcome.status))
      .field("notice", outcome.notice)
      .field("message", outcome.message)
      .field("replace", outcome.replaces_text)
      .field("success", outcome.repair.success)
      .key("changes")
      .begin_array();
  for (const std::string& change : outcome.repair.changes) b.string(change);
  b.end();
  if (!outcome.replaces_text) return CallOutput::result(b.end().take());
  return text_answer(b, std::move(outcome.repair.fixed), in.documents, in.args.boolean("hold").value_or(false));
}

}  // namespace

void register_repair_calls(std::vector<CallEntry>& table) {
  table.insert(table.end(), {
      {"repair_json", Lane::Pool, {{"hold", ArgType::Bool, kOptional}}, repair_call, "Fix action: repairs the body text; answers status, notice, message, replace, success, changes, and the text that replaces the editor's as the body"},
  });
}

}  // namespace quillon
