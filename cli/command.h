#pragma once
// quillon-cli subcommands. Each area registers its commands in
// cli/<area>_commands.cpp through a function declared below and called from main.cpp.
//
// Exit codes: 0 success, 1 failure (message on standard error), 2 wrong usage
// (usage on standard error); a command may document others in its usage text.

#include <string>
#include <string_view>
#include <vector>

namespace quillon::cli {

// Texts are literals: the table is built at every start, so it allocates
// nothing for them.
struct Command {
  std::string_view name;
  std::string_view usage;    // e.g. "format [--indent] [FILE]"
  std::string_view summary;  // one line for --help
  int (*run)(const std::vector<std::string>& args);  // args after the command name
};

void register_core_commands(std::vector<Command>& commands);  // calls
void register_repair_commands(std::vector<Command>& commands);  // repair
void register_query_commands(std::vector<Command>& commands);  // jq, jsonpath, suggest, jq-worker
void register_document_commands(std::vector<Command>& commands);  // format, minify, stringify, unstringify, validate
void register_diff_commands(std::vector<Command>& commands);    // diff
void register_schema_commands(std::vector<Command>& commands);  // schema
void register_types_commands(std::vector<Command>& commands);  // types
void register_convert_commands(std::vector<Command>& commands);  // import, export
void register_jwt_commands(std::vector<Command>& commands);   // jwt
void register_codec_commands(std::vector<Command>& commands); // encode, decode

}  // namespace quillon::cli
