// `types`: typed model declarations for a sample JSON document, in the same
// nine languages and with the same naming as the desktop type generator.
#include <string>

#include "cli/command.h"
#include "cli/io.h"
#include "core/convert/types/types.h"

namespace quillon::cli {

namespace {

constexpr const char* kUsage = "types --lang LANG [--name ROOT] [FILE]";

// Joins the ids from type_languages() in their given order with ", ". Two entries would give
// "typescript, php".
std::string language_list() {
  std::string list;
  for (const auto& info : type_languages()) {
    if (!list.empty()) list += ", ";
    list += info.id;
  }
  return list;
}

// Each usage error also lists the accepted language ids on standard error after the usage message,
// while keeping write_usage_error's status.
int usage_error(std::string_view message) {
  const int status = write_usage_error(kUsage, message);
  write_error("Languages: " + language_list());
  return status;
}

int run_types(const std::vector<std::string>& args) {
  auto parsed = parse_args(args, {"lang", "name"});
  // The options, the FILE count, the presence of --lang and the language are all checked before
  // any input is read, so standard input is never consumed on a usage error.
  if (!parsed) return usage_error("quillon-cli types: unknown option or missing value");
  if (parsed->positionals.size() > 1) return usage_error("quillon-cli types: give at most one FILE");
  auto id = parsed->option("lang");
  if (!id) return usage_error("quillon-cli types: --lang is required");
  auto language = find_type_language(*id);
  if (!language) return usage_error("quillon-cli types: unknown language '" + *id + "'");

  auto input = read_input(parsed->positionals.empty() ? "-" : parsed->positionals[0]);
  if (!input.ok()) {
    write_error(input.error().message);
    return 1;
  }
  // The root type name defaults to "Root" when --name is absent.
  auto generated = generate_types_from_text(input.value(), *language, parsed->option("name").value_or("Root"));
  if (!generated.ok()) {
    const Error& error = generated.error();
    std::string message = error.message;
    if (error.line > 0)
      message += " (line " + std::to_string(error.line) + ", column " + std::to_string(error.column) + ")";
    write_error(message);
    return 1;
  }
  std::string& code = generated.value();
  // Makes the output end with a newline, so empty code is printed as a single "\n".
  if (code.empty() || code.back() != '\n') code += '\n';
  write_output(code);
  return 0;
}

}  // namespace

void register_types_commands(std::vector<Command>& commands) {
  commands.push_back({"types", kUsage, "Generate typed models (typescript, php, python, go, java, csharp, rust, kotlin, swift)",
                      run_types});
}

}  // namespace quillon::cli
