// `calls`: lists the core call table, and `call NAME [ARGS_JSON]` runs one call
// with standard input as its body; a way to reach any core function by name.
#include <cstdio>

#include "cli/command.h"
#include "cli/io.h"
#include "core/api/call_table.h"
#include "core/api/document_store.h"

namespace quillon::cli {

namespace {

int run_calls(const std::vector<std::string>& args) {
  if (!args.empty()) return 2;
  for (const auto& entry : call_table())
    std::printf("%-28.*s %.*s\n", static_cast<int>(entry.name.size()), entry.name.data(),
                static_cast<int>(entry.summary.size()), entry.summary.data());
  return 0;
}

int run_call(const std::vector<std::string>& args) {
  if (args.empty() || args.size() > 2) {
    write_error("Usage: quillon-cli call NAME [ARGS_JSON] < BODY");
    return 2;
  }
  std::string body;
  if (auto input = read_input("-"); input.ok()) body = std::move(input.value());
  DocumentStore documents;
  CallOutput out = call(args[0], args.size() > 1 ? args[1] : "{}", body, documents);
  if (!out.ok) {
    write_error(out.error);
    return 1;
  }
  write_output(out.body.empty() ? out.json : out.body);
  write_output("\n");
  return 0;
}

}  // namespace

void register_core_commands(std::vector<Command>& commands) {
  commands.push_back({"calls", "calls", "List the core calls", run_calls});
  commands.push_back({"call", "call NAME [ARGS_JSON] < BODY", "Run one core call; standard input is its body", run_call});
}

}  // namespace quillon::cli
