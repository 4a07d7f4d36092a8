// format, minify, stringify, unstringify, validate: the workspace's text
// actions and validation check on FILE or standard input. A failure prints the
// message the window would show and exits 1; wrong usage exits 2.
#include <optional>
#include <string>

#include "cli/command.h"
#include "cli/io.h"
#include "cli/json_colour.h"
#include "core/document/limits.h"
#include "core/document/markup.h"
#include "core/edit/text_actions.h"

namespace quillon::cli {

namespace {

// Reads the one optional FILE argument; nullopt after printing the reason.
std::optional<InputText> input_for(const char* usage, const ParsedArgs& parsed, int& status) {
  // More than one FILE is a usage error; write_usage_error sets status to 2.
  if (parsed.positionals.size() > 1) {
    status = write_usage_error(usage);
    return std::nullopt;
  }
  // The input may come back as a page mapping or as a read string. view() covers both.
  auto text = read_input_text(parsed.positionals.empty() ? "-" : parsed.positionals[0]);
  if (!text.ok()) {
    write_error(text.error().message);
    status = 1;
    return std::nullopt;
  }
  return std::move(text).value();
}

// An overload for commands with no options: any option at all is a usage error.
std::optional<InputText> input_for(const char* usage, const std::vector<std::string>& args, int& status) {
  auto parsed = parse_args(args, {});
  if (!parsed) {
    status = write_usage_error(usage);
    return std::nullopt;
  }
  return input_for(usage, *parsed, status);
}

// Runs actions that return their whole result. json picks the JSON sink, which can colour;
// otherwise the text is written plainly with a line break ensured.
int run_action(const char* usage, TextActionResult (*action)(std::string_view), bool json,
               const std::vector<std::string>& args) {
  int status = 0;
  auto text = input_for(usage, args, status);
  if (!text) return status;
  TextActionResult result = action(text->view());
  // An empty text means the action failed, and its message is printed.
  if (!result.text) {
    write_error(result.message);
    return 1;
  }
  if (json) write_json_result(*result.text);
  else write_result(*result.text);
  return 0;
}

// Format and Minify write their result to standard output as it is made;
// Format lays it out with the indentation asked for.
constexpr const char* kFormatUsage = "format [--indent N] [--tab] [FILE]";

int run_piecewise(const char* usage, TextActionResult (*action)(std::string_view, const JsonSink&),
                  const ParsedArgs& parsed, int indent, bool tab) {
  int status = 0;
  auto text = input_for(usage, parsed, status);
  if (!text) return status;
  // Writes to standard output, colouring when colour output is on.
  JsonSink sink = json_output_sink();
  std::optional<Reindenter> reindent;
  // The action's pieces reach the output as the action makes them. A Reindenter is placed in front
  // only for a width other than 2 or for --tab, so minify, which passes 2 and false, is never
  // reindented.
  if (indent != 2 || tab) {
    reindent.emplace(indent, tab, sink);
    // From here every piece goes through the Reindenter, which was built with the plain sink
    // before this replacement.
    sink = [&](std::string_view piece) { reindent->feed(piece); };
  }
  TextActionResult result = action(text->view(), sink);
  // Error and Info notices both end with exit 1. Other notices continue to a normal finish.
  if (result.notice == NoticeKind::Error || result.notice == NoticeKind::Info) {
    write_error(result.message);
    return 1;
  }
  // The Reindenter finishes first so its last pieces reach the sink before finish_json_output ends
  // the colourer and writes the final line break.
  if (reindent) reindent->finish();
  finish_json_output();
  return 0;
}

int run_format(const std::vector<std::string>& args) {
  auto parsed = parse_args(args, {"indent"}, {"tab"});
  if (!parsed) return write_usage_error(kFormatUsage);
  int indent = 2;
  if (auto n = parsed->option("indent")) {
    // Only a single digit from 0 to 7 is accepted, so "10" and "-1" are both rejected.
    if (n->size() != 1 || (*n)[0] < '0' || (*n)[0] > '7') {
      write_error("quillon-cli format: --indent takes a number from 0 to 7");
      return write_usage_error(kFormatUsage);
    }
    indent = (*n)[0] - '0';
  }
  return run_piecewise(kFormatUsage, beautify_text_to, *parsed, indent, parsed->flag("tab"));
}
int run_minify(const std::vector<std::string>& args) {
  auto parsed = parse_args(args, {});
  if (!parsed) return write_usage_error("minify [FILE]");
  return run_piecewise("minify [FILE]", minify_text_to, *parsed, 2, false);
}
int run_stringify(const std::vector<std::string>& args) {
  return run_action("stringify [FILE]", stringify_text, true, args);
}
int run_unstringify(const std::vector<std::string>& args) {
  return run_action("unstringify [FILE]", unstringify_text, false, args);
}

// Silent when the text keeps every limit; the markup notice, which never
// fails the check, goes to standard error.
int run_validate(const std::vector<std::string>& args) {
  int status = 0;
  auto text = input_for("validate [FILE]", args, status);
  if (!text) return status;
  // The size ceiling is checked before validation starts, and such input is never parsed.
  if (text->view().size() > kValidationSizeCeiling) {
    write_error("JSON exceeds the 50 MB limit and was not checked.");
    return 1;
  }
  Validation v = validate_json_text(text->view());
  if (!v.ok) {
    write_error(v.reason);
    return 1;
  }
  // The markup warning goes to standard error and leaves the exit status at 0.
  if (scan_for_markup(v.document))
    write_error("JSON contains strings that resemble HTML or scripts. The viewer escapes output; only share data you trust.");
  return 0;
}

}  // namespace

void register_document_commands(std::vector<Command>& commands) {
  commands.push_back({"format", kFormatUsage,
                      "Beautify: indented JSON (strings holding JSON unwrapped), two spaces a level unless asked", run_format});
  commands.push_back({"minify", "minify [FILE]", "Minify: compact JSON (invalid JSON: white space collapsed)", run_minify});
  commands.push_back({"stringify", "stringify [FILE]", "Stringify: the compact JSON as a JSON string literal", run_stringify});
  commands.push_back({"unstringify", "unstringify [FILE]", "Parse: the content of a JSON string", run_unstringify});
  commands.push_back({"validate", "validate [FILE]", "Check the document limits and warn about markup", run_validate});
}

}  // namespace quillon::cli
