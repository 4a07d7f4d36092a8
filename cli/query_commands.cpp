// `jq FILTER [FILE]`, `jsonpath EXPR [FILE]` and `suggest [--mode jq|jsonpath] [FILE]`:
// the query panel without the window. Output is what the panel shows: the
// results indented (several jq results gathered into one array), a string
// result as plain text; jq's own flags ask for jq's form of each result. `jq-worker` serves the desktop program's jq requests
// on standard input and output; it is not meant to be run by hand.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cli/command.h"
#include "cli/io.h"
#include "cli/jq_options.h"
#include "core/common/text.h"
#include "core/document/parse.h"
#include "core/document/write.h"
#include "core/query/jq_containment.h"
#include "core/query/jq_run.h"
#include "core/query/jq_worker.h"
#include "core/query/jsonpath.h"
#include "core/query/parse_message.h"
#include "core/query/suggestions.h"

namespace quillon::cli {

namespace {

// Reads FILE (or standard input) after the expression argument.
bool read_query_input(const ParsedArgs& parsed, std::string& text) {
  auto input = read_input(parsed.positionals.size() > 1 ? parsed.positionals[1] : "-");
  if (!input.ok()) {
    write_error(input.error().message);
    return false;
  }
  text = std::move(input.value());
  return true;
}

int print_result(const Result<std::string>& result) {
  if (!result.ok()) {
    write_error(result.error().message);
    return 1;
  }
  write_output(result.value());
  write_output("\n");
  return 0;
}

// Runs `body` in a child process, so that a fault inside libjq (a crash, a
// failed assertion, memory that runs out) ends with a message and status 1
// instead of the signal. The child writes its output only once it has all
// of it, so a fault leaves no partial output. An interrupt, a termination or
// a closed output pipe ends this process as it would have ended jq; the child
// dies with its parent.
int run_contained(const std::function<int()>& body) {
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child < 0) return body();  // no process to spare: run it here
  if (child == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(1);
    prepare_jq_child_process();
    int status = body();
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(status);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      write_error("The jq engine could not be followed: " + std::string(std::strerror(errno)));
      return 1;
    }
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) != kJqOutOfMemoryStatus) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) {
    int signal = WTERMSIG(status);
    if (signal == SIGINT || signal == SIGTERM || signal == SIGHUP || signal == SIGQUIT || signal == SIGPIPE) {
      std::signal(signal, SIG_DFL);
      ::raise(signal);
    }
  }
  write_error(jq_stop_message(status));
  return 1;
}

constexpr const char* kJsonPathUsage = "jsonpath EXPR [FILE]";
constexpr const char* kSuggestUsage = "suggest [--mode jq|jsonpath] [FILE]";

// The first line of jq's messages, as the panel shows a failure.
std::string panel_error(const JqCommandLineRun& ran) {
  std::string_view text = trim(ran.diagnostics);
  std::string line(trim(text.substr(0, text.find('\n'))));
  return line.empty() ? "Non-zero exit code: " + std::to_string(ran.status) : line;
}

// The panel's form: the results gathered into one indented value, a string
// result as its text. With jq's output flags: each result as jq writes it.
int print_jq_run(const JqInvocation& invocation, const JqCommandLineRun& ran) {
  if (invocation.jq_form) {
    write_piece(ran.output);
    finish_output();
    if (!ran.diagnostics.empty()) std::fputs(ran.diagnostics.c_str(), stderr);
  } else if (ran.status != 0) {
    write_error(panel_error(ran));
  } else {
    auto text = jq_result_text(ran.output);
    if (!text.ok()) {
      write_error(text.error().message);
      return 1;
    }
    std::string_view lines = trim(ran.output);
    const bool one_string = !lines.empty() && lines.front() == '"' && lines.find('\n') == std::string_view::npos;
    if (one_string) write_result(text.value());
    else write_json_result(text.value());
  }
  if (!invocation.exit_status) return ran.status == 0 ? 0 : 1;
  // -e: jq's statuses, from the last result when nothing failed.
  if (ran.status != 0) return ran.status;
  return ran.last < 0 ? 4 : ran.last == 0 ? 1 : 0;
}

int run_jq_command(const std::vector<std::string>& args) {
  std::string why;
  auto invocation = parse_jq_arguments(args, why);
  if (!invocation) return write_usage_error(kJqUsage, "quillon-cli jq: " + why);
  invocation->options.colour = invocation->jq_form && colour_output();
  for (auto& named : invocation->options.named_args) {
    if (named.kind != JqNamedArg::Kind::JsonValues) continue;
    auto file = read_input(named.text);
    if (!file.ok()) {
      write_error("quillon-cli jq: --slurpfile " + named.name + ": " + file.error().message);
      return 2;
    }
    named.text = std::move(file.value());
  }
  return run_contained([&] {
    std::string text;
    if (!invocation->options.null_input) {
      auto input = read_input(invocation->file);
      if (!input.ok()) {
        write_error(input.error().message);
        return 1;
      }
      text = std::move(input.value());
    }
    return print_jq_run(*invocation, run_jq_command_line(text, invocation->filter, invocation->options));
  });
}

int run_jsonpath_command(const std::vector<std::string>& args) {
  auto parsed = parse_args(args, {});
  if (!parsed) return write_usage_error(kJsonPathUsage, "quillon-cli jsonpath: unknown option");
  if (parsed->positionals.empty() || parsed->positionals.size() > 2)
    return write_usage_error(kJsonPathUsage, "quillon-cli jsonpath: give an expression and at most one file");
  std::string text;
  if (!read_query_input(*parsed, text)) return 1;
  auto doc = parse_json(text);
  if (!doc.ok()) return print_result(Result<std::string>::failure(parse_error_message(doc.error())));
  auto matches = jsonpath_output(parsed->positionals[0], doc.value());
  if (!matches.ok()) return print_result(matches);
  write_json_result(matches.value());
  return 0;
}

int run_suggest_command(const std::vector<std::string>& args) {
  auto parsed = parse_args(args, {"mode"});
  if (!parsed) return write_usage_error(kSuggestUsage, "quillon-cli suggest: unknown option or missing value");
  if (parsed->positionals.size() > 1) return write_usage_error(kSuggestUsage, "quillon-cli suggest: give at most one file");
  std::string mode = parsed->option("mode").value_or("jq");
  if (mode != "jq" && mode != "jsonpath") return write_usage_error(kSuggestUsage, "quillon-cli suggest: --mode is jq or jsonpath");
  std::vector<Suggestion> list;
  if (mode == "jsonpath") {
    list = jsonpath_suggestions();
  } else {
    auto input = read_input(parsed->positionals.empty() ? "-" : parsed->positionals[0]);
    if (!input.ok()) {
      write_error(input.error().message);
      return 1;
    }
    auto doc = is_blank(input.value()) ? Result<Document>::failure("blank") : parse_json(input.value());
    list = jq_suggestions(doc.ok() ? &doc.value() : nullptr);
  }
  std::string out = "[";
  for (std::size_t i = 0; i < list.size(); ++i) {
    out += i ? ",\n  " : "\n  ";
    out += "{\"label\": " + json_string(list[i].label) + ", \"value\": " + json_string(list[i].value) +
           ", \"tip\": " + json_string(list[i].tip) + "}";
  }
  out += list.empty() ? "]" : "\n]";
  write_json_result(out);
  return 0;
}

int run_jq_worker_command(const std::vector<std::string>& args) {
  if (!args.empty()) return 2;
  return run_jq_worker(0, 1);
}

}  // namespace

void register_query_commands(std::vector<Command>& commands) {
  commands.push_back({"jq", kJqUsage,
                      "Run a jq filter; results indented, several gathered into one array, a string as its text "
                      "(jq's output form with -c, -r, -j, --indent or --tab; -e sets the status from the last result "
                      "as jq does: 1 false or null, 4 none, 2, 3 or 5 an error)",
                      run_jq_command});
  commands.push_back({"jsonpath", kJsonPathUsage, "Evaluate a JSONPath expression; matches as an indented array",
                      run_jsonpath_command});
  commands.push_back({"suggest", kSuggestUsage, "List the quick filters for a document as JSON", run_suggest_command});
  commands.push_back({"jq-worker", "jq-worker", "Internal: serve the desktop program's jq requests on standard input/output",
                      run_jq_worker_command});
}

}  // namespace quillon::cli
