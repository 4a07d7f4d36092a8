// quillon-cli: the core of the desktop program, headless. Reads FILE or standard
// input, writes the result to standard output.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command.h"
#include "cli/io.h"

using quillon::cli::ColourChoice;
using quillon::cli::Command;

namespace {

// Sorted by name so that help lists commands alphabetically; reserve(64) only avoids regrowth.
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

// A fixed preamble, then one line per command with the usage padded to column 48 before the
// summary.
std::string help_text(const std::vector<Command>& commands) {
  std::string text =
      "Usage: quillon-cli COMMAND [OPTIONS] [FILE]\n"
      "Reads FILE (or standard input when FILE is absent or -) and writes to standard output.\n"
      "Exit status: 0 success, 1 failure (message on standard error), 2 wrong usage.\n"
      "Every output ends with a line break. The JSON that commands write (but not call's answers) is\n"
      "coloured as jq colours it when standard output is a terminal\n"
      "and NO_COLOR is not set; -C (--color-output) colours it always, -M (--monochrome-output) never.\n"
      "\nCommands:\n";
  for (const auto& c : commands) {
    std::string line = "  " + std::string(c.usage);
    // "  jwt [--now SECONDS] [--json] [TOKEN|-]" is 40 characters and is padded to 48. A usage of
    // 46 or more characters fills the column, so the summary starts on the next line after 48
    // spaces.
    if (line.size() < 48) line.resize(48, ' ');
    else line += "\n" + std::string(48, ' ');
    text += line;
    text += c.summary;
    text += '\n';
  }
  return text;
}

// Accepts jq's short and long spellings; anything else is not a colour option.
std::optional<ColourChoice> colour_option(std::string_view arg) {
  if (arg == "-C" || arg == "--color-output") return ColourChoice::Always;
  if (arg == "-M" || arg == "--monochrome-output") return ColourChoice::Never;
  return std::nullopt;
}

// Takes -C and -M out of a command's arguments (up to a "--"); the last given wins.
std::vector<std::string> take_colour_options(std::vector<std::string> args) {
  // "--" and everything after it are kept, so the command sees them and a -C placed after it stays
  // an ordinary argument.
  std::vector<std::string> rest;
  rest.reserve(args.size());
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--") {
      rest.insert(rest.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
      break;
    }
    // Each colour option calls choose_colour at once, so the last one given wins.
    if (auto choice = colour_option(args[i])) quillon::cli::choose_colour(*choice);
    else rest.push_back(std::move(args[i]));
  }
  return rest;
}

}  // namespace

int main(int argc, char** argv) {
  const auto commands = all_commands();
  // -C and -M may also come before the command.
  int first = 1;
  // The loop stops at the first argument that is not a colour option, and that argument is taken
  // as the command.
  for (; first < argc; ++first) {
    std::string_view arg = argv[first];
    if (auto choice = colour_option(arg)) quillon::cli::choose_colour(*choice);
    else break;
  }
  // Shifts argv so the command name is argv[1] again: for "quillon-cli -C -M jq .", first is 3 and
  // argv and argc move by 2.
  if (first > 1) {
    argv += first - 1;
    argc -= first - 1;
  }
  // With no command (also when only colour options were given), help goes to standard error with
  // the usage status 2.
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
  // Names must match exactly.
  for (const auto& c : commands) {
    if (c.name != name) continue;
    std::vector<std::string> args = take_colour_options(std::vector<std::string>(argv + 2, argv + argc));
    // A --help anywhere among the command's arguments, even after "--", prints that command's
    // usage and summary instead of running it.
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
      std::printf("Usage: quillon-cli %.*s\n%.*s\n", static_cast<int>(c.usage.size()), c.usage.data(),
                  static_cast<int>(c.summary.size()), c.summary.data());
      return 0;
    }
    return c.run(args);
  }
  // An unknown name lists every command on standard error and answers the usage status.
  std::fprintf(stderr, "quillon-cli: unknown command '%s'\n\n%s", name.c_str(), help_text(commands).c_str());
  return 2;
}
