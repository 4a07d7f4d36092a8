// `repair [FILE]`: the Fix action without the window. The repaired JSON goes to
// standard output, the notification text to standard error, and the exit
// status says how far the repair got.
#include "cli/command.h"
#include "cli/io.h"
#include "core/repair/repair_json.h"

namespace quillon::cli {

namespace {

constexpr int kRepaired = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;
constexpr int kPartlyRepaired = 3;

int run_repair(const std::vector<std::string>& args) {
  const auto parsed = parse_args(args, {});
  if (!parsed || parsed->positionals.size() > 1) {
    write_error("Usage: quillon-cli repair [FILE]");
    return kUsage;
  }
  auto input = read_input(parsed->positionals.empty() ? "-" : parsed->positionals[0]);
  if (!input.ok()) {
    write_error(input.error().message);
    return kFailed;
  }
  const std::string& text = input.value();
  const FixOutcome outcome = fix_json(text);
  switch (outcome.status) {
    case FixStatus::AlreadyValid:
      write_result(text);  // left as it is, as the Fix action does (a line break added)
      write_error(outcome.message);
      return kRepaired;
    case FixStatus::Fixed:
    case FixStatus::Partial:
      if (outcome.status == FixStatus::Fixed) write_json_result(outcome.repair.fixed);
      else write_result(outcome.repair.fixed);  // still not JSON
      write_error(outcome.message);
      return outcome.status == FixStatus::Fixed ? kRepaired : kPartlyRepaired;
    case FixStatus::Empty:
    case FixStatus::Failed:
      write_error(outcome.message);
      return kFailed;
  }
  return kFailed;
}

}  // namespace

void register_repair_commands(std::vector<Command>& commands) {
  commands.push_back({"repair", "repair [FILE]",
                      "Repair malformed JSON, printed indented; exit 0 repaired or already valid, "
                      "1 not repaired, 3 partly repaired (the text printed is still not valid JSON)",
                      run_repair});
}

}  // namespace quillon::cli
