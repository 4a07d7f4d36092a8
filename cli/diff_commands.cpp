// `diff A B`: the structural differences between two JSON files (either may
// be - for standard input), one line each, in the desktop screen's order and
// wording. Exit status as diff(1): 0 equal, 1 different, 2 bad input.
#include <string>

#include "cli/command.h"
#include "cli/io.h"
#include "core/api/call_table.h"
#include "core/api/document_store.h"
#include "core/document/write.h"
#include "core/tools/diff/diff.h"
#include "core/tools/diff/side_text.h"

namespace quillon::cli {

namespace {

constexpr const char* kUsage = "diff [--json] A B";

// Builds one line per entry: the path, or "(root)" for the empty path, then a tab, then compact
// JSON of the side that holds the value. Added entries use the right side, removed entries the
// left, and changed entries both.
std::string entry_line(const DiffEntry& e, const Document& left, const Document& right) {
  std::string line = e.path.empty() ? "(root)" : e.path;
  line += '\t';
  switch (e.type) {
    case DiffType::Added:
      line += "Added: ";
      append_json(line, right, e.right, Layout::Compact);
      break;
    case DiffType::Removed:
      line += "Removed: ";
      append_json(line, left, e.left, Layout::Compact);
      break;
    case DiffType::Modified:
      line += "Changed from ";
      append_json(line, left, e.left, Layout::Compact);
      line += " to ";
      append_json(line, right, e.right, Layout::Compact);
      break;
  }
  line += '\n';
  return line;
}

int run_diff(const std::vector<std::string>& args) {
  // --json is the only flag, and there are no value options.
  auto parsed = parse_args(args, {}, {"json"});
  if (!parsed) return write_usage_error(kUsage, "quillon-cli diff: unknown option");
  if (parsed->positionals.size() != 2) return write_usage_error(kUsage, "quillon-cli diff: give two files");
  const std::string& left_path = parsed->positionals[0];
  const std::string& right_path = parsed->positionals[1];
  // Standard input can be read only once, so only one side may be "-".
  if (left_path == "-" && right_path == "-") return write_usage_error(kUsage, "quillon-cli diff: only one side can be standard input");

  std::string texts[2];
  for (int i = 0; i < 2; ++i) {
    // A read failure exits 2 like bad JSON, which keeps 1 meaning "different".
    auto input = read_input(parsed->positionals[i]);
    if (!input.ok()) {
      write_error("quillon-cli diff: " + input.error().message);
      return 2;
    }
    texts[i] = std::move(input.value());
  }
  auto left = parse_side_text(texts[0]);
  auto right = parse_side_text(texts[1]);
  // The left side is checked first, so when both sides fail only the left error is printed.
  for (const auto* side : {&left, &right}) {
    if (side->ok()) continue;
    const std::string& name = side == &left ? left_path : right_path;
    const Error& error = side->error();
    std::string message = "quillon-cli diff: " + (name == "-" ? std::string("standard input") : name) +
                          ": Invalid JSON: " + error.message;
    write_error(message);
    return 2;
  }

  // The diff is computed even for --json, because the exit status comes from these entries and not
  // from the call's answer.
  auto entries = diff_values(left.value(), right.value());
  if (parsed->flag("json")) {
    // The same answer the desktop screen gets.
    std::string args_json = "{\"left\":" + json_string(texts[0]) + ",\"right\":" + json_string(texts[1]) + "}";
    DocumentStore documents;
    CallOutput out = call("diff_json", args_json, {}, documents);
    if (!out.ok) {
      write_error(out.error);
      return 2;
    }
    write_json_result(out.json);
    return entries.empty() ? 0 : 1;
  }
  std::string out;
  for (const auto& e : entries) out += entry_line(e, left.value(), right.value());
  // Ends with the summary line for the entry count.
  out += diff_summary_text(entries.size());
  out += '\n';
  write_output(out);
  return entries.empty() ? 0 : 1;
}

}  // namespace

void register_diff_commands(std::vector<Command>& commands) {
  commands.push_back({"diff", kUsage,
                      "Structural differences between two JSON files; exit 0 equal, 1 different, 2 bad input",
                      run_diff});
}

}  // namespace quillon::cli
