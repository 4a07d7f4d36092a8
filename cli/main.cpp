// quillon-cli: the core of the desktop program, headless. Reads FILE or standard
// input, writes the result to standard output.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/io.h"

using quillon::cli::Command;

namespace {

std::vector<Command> all_commands() {
  std::vector<Command> commands;
  commands.reserve(64);
  quillon::cli::register_core_commands(commands);
  quillon::cli::register_repair_commands(commands);
  quillon::cli::register_query_commands(commands);
  quillon::cli::register_document_commands(commands);
  quillon::cli::register_diff_commands(commands);
  quillon::cli::register_schema_commands(commands);
  quillon::cli::register_types_commands(commands);
  quillon::cli::register_convert_commands(commands);
  quillon::cli::register_jwt_commands(commands);
  quillon::cli::register_codec_commands(commands);
  std::sort(commands.begin(), commands.end(),
            [](const Command& a, const Command& b) { return a.name < b.name; });
  return commands;
}

std::string help_text(const std::vector<Command>& commands) {
  std::string text =
      "Usage: quillon-cli COMMAND [OPTIONS] [FILE]\n"
      "Reads FILE (or standard input when FILE is absent or -) and writes to standard output.\n"
      "Exit status: 0 success, 1 failure (message on standard error), 2 wrong usage.\n\nCommands:\n";
  for (const auto& c : commands) {
    std::string line = "  " + std::string(c.usage);
    if (line.size() < 48) line.resize(48, ' ');
    else line += "\n" + std::string(48, ' ');
    text += line;
    text += c.summary;
    text += '\n';
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const auto commands = all_commands();
  if (argc < 2) {
    std::fputs(help_text(commands).c_str(), stderr);
    return 2;
  }
  std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    std::fputs(help_text(commands).c_str(), stdout);
    return 0;
  }
  if (name == "--version") {
    std::puts(QUILLON_VERSION);
    return 0;
  }
  for (const auto& c : commands) {
    if (c.name != name) continue;
    std::vector<std::string> args(argv + 2, argv + argc);
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
      std::printf("Usage: quillon-cli %.*s\n%.*s\n", static_cast<int>(c.usage.size()), c.usage.data(),
                  static_cast<int>(c.summary.size()), c.summary.data());
      return 0;
    }
    return c.run(args);
  }
  std::fprintf(stderr, "quillon-cli: unknown command '%s'\n\n%s", name.c_str(), help_text(commands).c_str());
  return 2;
}
