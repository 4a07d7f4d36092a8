#pragma once
// The Fix action's repair: the ordered text rewrites, then the lenient engine
// on their result, then the engine on the untouched input; a success is always
// written back indented by two spaces. And the outcome the workspace shows,
// decided here so that the screen only displays what the core answers.

#include <string>
#include <string_view>
#include <vector>

namespace quillon {

struct RepairResult {
  std::string fixed;                 // indented JSON on success, else the rewritten text
  bool success = false;              // `fixed` is valid JSON
  std::vector<std::string> changes;  // notes of the rewrites that changed something, plus a closing note
};

RepairResult repair_json(std::string_view text);

enum class FixStatus { Empty, AlreadyValid, Fixed, Partial, Failed };

struct FixOutcome {
  FixStatus status = FixStatus::Empty;
  const char* notice = "info";  // notification kind: info, success, warning or error
  std::string message;          // the notification text
  bool replaces_text = false;   // the editor text becomes repair.fixed
  RepairResult repair;
};

// The Fix action on the editor text (white space around it included).
FixOutcome fix_json(std::string_view editor_text);

const char* fix_status_name(FixStatus status);

}  // namespace quillon
