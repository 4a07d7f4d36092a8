/*
 * Turns the jq command's argument list into a JqInvocation in one pass. Each argument is a
 * positional (the filter, then an optional file), a run of joined short flags, a long option, or
 * "--", after which everything is positional. Flags that change how results are written also set
 * jq_form, and whether output is pretty is settled only after the loop. Colour flags take effect
 * at once through choose_colour instead of being stored. The first failure stops parsing and
 * leaves its reason in `error`.
 */
#include "cli/jq_options.h"

#include <string_view>

#include "cli/io.h"

namespace quillon::cli {

std::optional<JqInvocation> parse_jq_arguments(const std::vector<std::string>& args, std::string& error) {
  JqInvocation run;
  std::vector<std::string> positionals;
  bool compact = false;
  // Every failing path returns through this lambda, so each nullopt comes with its reason in
  // `error`.
  auto fail = [&](std::string why) {
    error = std::move(why);
    return std::nullopt;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // True when `count` more arguments follow the current one; with args {"--indent", "2"} and i
    // at 0, values(1) checks 1 < 2.
    auto values = [&](std::size_t count) { return i + count < args.size(); };
    if (arg == "--") {
      // The "--" itself is dropped, and what follows stays positional even when it looks like a
      // flag.
      positionals.insert(positionals.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
      break;
    }
    // A filter may begin with "-" ("-1", "-.a"): flags are letters.
    const bool letter = arg.size() >= 2 && ((arg[1] >= 'a' && arg[1] <= 'z') || (arg[1] >= 'A' && arg[1] <= 'Z'));
    // A lone "-" (size 1) is also a positional, so it can name standard input as the file.
    if (arg.size() < 2 || arg[0] != '-' || !(letter || arg[1] == '-')) {
      positionals.push_back(arg);
      continue;
    }
    if (arg[1] != '-') {  // one or more joined short flags
      for (char flag : std::string_view(arg).substr(1)) {
        switch (flag) {
          // -s, -n and -e leave jq_form alone and keep the panel's form; -c, -r and -j switch to
          // jq's form of each result.
          case 'c': compact = true; run.jq_form = true; break;
          case 'r': run.options.raw_strings = true; run.jq_form = true; break;
          case 'j': run.options.raw_strings = true; run.options.line_breaks = false; run.jq_form = true; break;
          case 's': run.options.slurp = true; break;
          case 'n': run.options.null_input = true; break;
          case 'e': run.exit_status = true; break;
          case 'C': choose_colour(ColourChoice::Always); break;  // joined to others, as in -rC
          case 'M': choose_colour(ColourChoice::Never); break;
          default: return fail("unknown option -" + std::string(1, flag));
        }
      }
      continue;
    }
    const std::string_view name = std::string_view(arg).substr(2);
    if (name == "compact-output") {
      compact = true;
      run.jq_form = true;
    } else if (name == "raw-output") {
      run.options.raw_strings = true;
      run.jq_form = true;
    } else if (name == "join-output") {
      run.options.raw_strings = true;
      run.options.line_breaks = false;
      run.jq_form = true;
    } else if (name == "slurp") {
      run.options.slurp = true;
    } else if (name == "null-input") {
      run.options.null_input = true;
    } else if (name == "exit-status") {
      run.exit_status = true;
    } else if (name == "tab") {
      run.options.tab = true;
      run.jq_form = true;
    } else if (name == "indent") {
      // Takes the next argument, which must be a single digit, so "--indent 8" and "--indent 10"
      // fail; it also cancels an earlier --tab.
      if (!values(1)) return fail("--indent takes a number from 0 to 7");
      const std::string& n = args[++i];
      if (n.size() != 1 || n[0] < '0' || n[0] > '7') return fail("--indent takes a number from 0 to 7");
      run.options.indent = n[0] - '0';
      run.options.tab = false;
      run.jq_form = true;
    } else if (name == "arg" || name == "argjson" || name == "slurpfile") {
      // The name and the text are the next two arguments; i += 2 below skips both, so neither is
      // read as a flag or a positional.
      if (!values(2)) return fail("--" + std::string(name) + " takes two parameters (e.g. --" + std::string(name) + " varname value)");
      JqNamedArg named;
      named.name = args[i + 1];
      named.text = args[i + 2];
      named.kind = name == "arg" ? JqNamedArg::Kind::Text
                   : name == "argjson" ? JqNamedArg::Kind::Json : JqNamedArg::Kind::JsonValues;
      run.options.named_args.push_back(std::move(named));
      i += 2;
    } else {
      return fail("unknown option " + arg);
    }
  }
  // Checked only after every flag has been read, so an unknown flag is reported before a missing
  // filter.
  if (positionals.empty() || positionals.size() > 2) return fail("give a filter and at most one file");
  run.filter = positionals[0];
  if (positionals.size() == 2) run.file = positionals[1];
  // Settled after the loop so that flag order does not matter: "-c --indent 2" and "--indent 2 -c"
  // both give compact output.
  run.options.pretty = run.jq_form && !compact;  // the panel's form gathers compact results
  return run;
}

}  // namespace quillon::cli
