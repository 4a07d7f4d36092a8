#include "core/query/jq_run.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/common/text.h"
#include "core/document/document.h"
#include "core/document/parse.h"
#include "core/document/write.h"
#include "core/query/jq_containment.h"
#include "core/query/parse_message.h"

extern "C" {
#include "jq/src/jq.h"
}

namespace quillon {

namespace {

using TextResult = Result<std::string>;

bool is_valid(jv value) { return jv_get_kind(value) != JV_KIND_INVALID; }

constexpr const char* kNoState = "Failed to initialize jq: could not create the jq state";

std::string megabytes(std::size_t bytes) { return std::to_string(bytes >> 20) + " MB"; }

std::string too_large(std::size_t cap) {
  return "Result too large: the jq output exceeds " + megabytes(cap);
}

std::string jv_text(jv string) {  // consumes
  std::string out;
  if (jv_get_kind(string) == JV_KIND_STRING)
    out.assign(jv_string_value(string), static_cast<std::size_t>(jv_string_length_bytes(jv_copy(string))));
  jv_free(string);
  return out;
}

// jq's own command line prints every reported error on its own line of
// standard error; this collects the same text.
void collect_error(void* data, jv message) {
  auto* diagnostics = static_cast<std::string*>(data);
  message = jq_format_error(message);
  *diagnostics += jv_text(message);
  *diagnostics += '\n';
}

// `debug` and `stderr` messages are not errors; the panel has nowhere to show
// them, and in the worker process standard error is the window's.
void drop_message(void*, jv message) { jv_free(message); }

std::string first_line(std::string_view text) {
  text = trim(text);
  return std::string(trim(text.substr(0, text.find('\n'))));
}

TextResult failure_from(std::string_view diagnostics, int exit_code) {
  std::string line = first_line(diagnostics);
  if (line.empty()) line = "Non-zero exit code: " + std::to_string(exit_code);
  return TextResult::failure(std::move(line));
}

struct StateDeleter {
  void operator()(jq_state* jq) const { jq_teardown(&jq); }
};
using State = std::unique_ptr<jq_state, StateDeleter>;

// jq reads no deeper than this; deeper values would meet recursion in libjq.
constexpr std::size_t kJqMaxDepth = 10000;

jv scalar_value(const Document& doc, NodeId n) {
  switch (doc.kind(n)) {
    case Kind::Null: return jv_null();
    case Kind::False: return jv_false();
    case Kind::True: return jv_true();
    case Kind::Number:
      // A number the double cannot hold goes as its text, which jq keeps.
      if (doc.has_number_source(n)) return jv_number_with_literal(doc.number_source(n).c_str());
      return jv_number(doc.number(n));
    default: {
      std::string_view text = doc.string(n);
      return jv_string_sized(text.data(), static_cast<int>(text.size()));
    }
  }
}

// The Document as jq's value, built without recursion. Member names repeat
// across rows, so each distinct name becomes one jq string, shared.
std::optional<jv> jq_value_of(const Document& doc, std::string& error) {
  if (!doc.is_container(doc.root())) return scalar_value(doc, doc.root());
  struct Frame {
    NodeId node;
    std::uint32_t next;
    jv value;
  };
  std::vector<Frame> stack;
  std::unordered_map<const char*, jv> names;
  auto open = [&](NodeId n) {
    jv container = doc.kind(n) == Kind::Array ? jv_array_sized(static_cast<int>(doc.size(n))) : jv_object();
    stack.push_back({n, 0, container});
  };
  auto name_of = [&](std::string_view key) {
    auto [it, added] = names.try_emplace(key.data(), jv_null());
    if (added) it->second = jv_string_sized(key.data(), static_cast<int>(key.size()));
    return jv_copy(it->second);
  };
  auto release = [&] {
    for (auto& frame : stack) jv_free(frame.value);
    for (auto& [_, name] : names) jv_free(name);
  };
  open(doc.root());
  jv done = jv_null();
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next == doc.size(top.node)) {
      jv value = top.value;
      stack.pop_back();
      if (stack.empty()) {
        done = value;
        break;
      }
      Frame& parent = stack.back();
      if (doc.kind(parent.node) == Kind::Array) {
        parent.value = jv_array_append(parent.value, value);
      } else {
        parent.value = jv_object_set(parent.value, name_of(doc.key(parent.node, parent.next)), value);
      }
      ++parent.next;
      continue;
    }
    NodeId child = doc.child(top.node, top.next);
    if (doc.is_container(child)) {
      if (stack.size() >= kJqMaxDepth) {
        release();
        error = "parse error: Exceeds depth limit for parsing";
        return std::nullopt;
      }
      open(child);
      continue;
    }
    jv value = scalar_value(doc, child);
    if (doc.kind(top.node) == Kind::Array) top.value = jv_array_append(top.value, value);
    else top.value = jv_object_set(top.value, name_of(doc.key(top.node, top.next)), value);
    ++top.next;
  }
  for (auto& [_, name] : names) jv_free(name);
  return done;
}

// jq writes each result straight into the output text (through a stdio
// stream), as its own program writes to standard output: no text per result.
struct OutputSink {
  std::string* out;
  std::size_t cap;
  bool over = false;

  static ssize_t write(void* cookie, const char* data, std::size_t size) {
    auto* sink = static_cast<OutputSink*>(cookie);
    if (sink->over || sink->out->size() + size > sink->cap) sink->over = true;
    else sink->out->append(data, size);
    return static_cast<ssize_t>(size);
  }
  std::FILE* open() {
    cookie_io_functions_t functions{nullptr, &OutputSink::write, nullptr, nullptr};
    std::FILE* stream = fopencookie(this, "w", functions);
    if (stream) std::setvbuf(stream, nullptr, _IOFBF, std::size_t{1} << 16);
    return stream;
  }
};

}  // namespace

Result<Unit> check_jq_engine() {
  State jq(jq_init());
  if (!jq) return Result<Unit>::failure(kNoState);
  return ok_status();
}

// The input as jq's value, made once the filter compiled: nullopt with the
// reason in `error` when it cannot be had.
using InputMaker = std::function<std::optional<jv>(std::string& error)>;

namespace {

// How each result is written: jv_dumpf's flags, strings raw, a line break
// after each.
struct Printing {
  int dump_flags = 0;
  bool raw_strings = false;
  bool line_breaks = true;
};

// One run, as jq's own command line would end it.
struct Ran {
  std::string output;       // the results written before any error
  std::string diagnostics;  // what jq would print on standard error
  std::string refusal;      // a failure jq itself would not word (no state, input, size)
  int status = 0;           // jq's: 0, 3 a compile error, 5 a runtime error, or halt's code
  int last = -1;            // the last result: -1 none, 0 null or false, 1 anything else
};

// `named` (consumed) is the object of the filter's $variables.
Ran run_state(std::string_view filter, jv named, const InputMaker& make_input, const Printing& printing,
              std::size_t output_cap) {
  Ran ran;
  State jq(jq_init());
  if (!jq) {
    jv_free(named);
    ran.refusal = kNoState;
    return ran;
  }
  jq_set_error_cb(jq.get(), collect_error, &ran.diagnostics);
  jq_set_debug_cb(jq.get(), drop_message, nullptr);
  jq_set_stderr_cb(jq.get(), drop_message, nullptr);
  if (JqMemoryHandler handler = jq_memory_handler()) jq_set_nomem_handler(jq.get(), handler, nullptr);
  // No module search path: a filter cannot import files from the disk.
  jq_set_attr(jq.get(), jv_string("JQ_LIBRARY_PATH"), jv_array());

  const std::string program(filter);
  if (program.find('\0') != std::string::npos) {
    jv_free(named);
    ran.refusal = "jq: error: the filter contains a NUL character";
    return ran;
  }
  if (!jq_compile_args(jq.get(), program.c_str(), named)) {
    ran.status = 3;
    return ran;
  }

  std::optional<jv> made = make_input(ran.refusal);
  if (!made) {
    ran.status = 2;
    return ran;
  }

  jq_start(jq.get(), *made, 0);
  OutputSink sink{&ran.output, output_cap};
  std::FILE* stream = sink.open();
  if (!stream) {
    ran.refusal = kNoState;
    return ran;
  }
  jv result;
  while (is_valid(result = jq_next(jq.get()))) {
    const jv_kind kind = jv_get_kind(result);
    ran.last = kind == JV_KIND_NULL || kind == JV_KIND_FALSE ? 0 : 1;
    if (printing.raw_strings && kind == JV_KIND_STRING) {
      std::fwrite(jv_string_value(result), 1, static_cast<std::size_t>(jv_string_length_bytes(jv_copy(result))), stream);
      jv_free(result);
    } else {
      jv_dumpf(result, stream, printing.dump_flags);  // takes the result
    }
    if (printing.line_breaks) std::fputc('\n', stream);
    if (sink.over) {
      result = jv_invalid();
      break;
    }
  }
  std::fclose(stream);
  if (sink.over) {
    jv_free(result);
    ran.refusal = too_large(output_cap);
    return ran;
  }

  if (jq_halted(jq.get())) {
    jv_free(result);
    jv code = jq_get_exit_code(jq.get());
    if (!is_valid(code)) ran.status = 0;
    else if (jv_get_kind(code) == JV_KIND_NUMBER) ran.status = static_cast<int>(jv_number_value(code));
    else ran.status = 5;
    jv_free(code);
    jv message = jq_get_error_message(jq.get());
    if (jv_get_kind(message) == JV_KIND_STRING) {
      ran.diagnostics += jv_text(message);
    } else if (jv_get_kind(message) != JV_KIND_NULL && is_valid(message)) {
      ran.diagnostics += jv_text(jv_dump_string(message, 0));
      ran.diagnostics += '\n';
    } else {
      jv_free(message);
    }
    return ran;
  }
  if (jv_invalid_has_msg(jv_copy(result))) {
    jv message = jv_invalid_get_msg(result);
    if (jv_get_kind(message) == JV_KIND_STRING)
      ran.diagnostics += "jq: error (at <stdin>:0): " + jv_text(message) + "\n";
    else
      ran.diagnostics += "jq: error (at <stdin>:0) (not a string): " + jv_text(jv_dump_string(message, 0)) + "\n";
    ran.status = 5;
    return ran;
  }
  jv_free(result);
  return ran;
}

}  // namespace

// One compact result per line, or the first line of what went wrong.
static TextResult run_compiled(std::string_view filter, const InputMaker& make_input, std::size_t output_cap) {
  Ran ran = run_state(filter, jv_object(), make_input, Printing{}, output_cap);
  if (!ran.refusal.empty()) return TextResult::failure(std::move(ran.refusal));
  if (ran.status != 0) return failure_from(ran.diagnostics, ran.status);
  return TextResult::success(std::move(ran.output));
}

TextResult run_jq_filter(std::string_view compact_input, std::string_view filter, std::size_t output_cap) {
  return run_compiled(filter, [&](std::string& error) -> std::optional<jv> {
    if (compact_input.size() > INT_MAX) {
      error = too_large(output_cap);
      return std::nullopt;
    }
    jv_parser* parser = jv_parser_new(0);
    jv_parser_set_buf(parser, compact_input.data(), static_cast<int>(compact_input.size()), 0);
    jv input = jv_parser_next(parser);
    jv_parser_free(parser);
    if (is_valid(input)) return input;
    if (!jv_invalid_has_msg(jv_copy(input))) {
      jv_free(input);
      error = "parse error: the input is empty";
    } else {
      error = "parse error: " + jv_text(jv_invalid_get_msg(input));
    }
    return std::nullopt;
  }, output_cap);
}

TextResult jq_result_text(std::string_view jq_output, std::size_t output_cap) {
  std::string_view out = jq_output;
  if (!out.empty() && out.back() == '\n') out.remove_suffix(1);
  out = trim(out);
  if (out.empty()) return TextResult::success("");

  std::string gathered;
  std::string_view text = out;
  if (out.find('\n') != std::string_view::npos) {
    // Several results become one array; an array result gives its elements.
    // jq wrote each result compact on its own line, so an array's elements
    // are the line without its outer brackets.
    gathered.reserve(out.size() + 2);
    gathered += '[';
    bool first = true;
    std::size_t start = 0;
    while (start <= out.size()) {
      std::size_t end = out.find('\n', start);
      if (end == std::string_view::npos) end = out.size();
      std::string_view line = out.substr(start, end - start);
      start = end + 1;
      if (line.empty()) continue;
      if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
        line = line.substr(1, line.size() - 2);
        if (line.empty()) continue;
      }
      if (!first) gathered += ',';
      first = false;
      gathered += line;
    }
    gathered += ']';
    text = gathered;
  }
  auto parsed = parse_json(text);
  if (!parsed.ok()) return TextResult::failure(parse_error_message(parsed.error()));
  const Document& doc = parsed.value();
  if (doc.kind(doc.root()) == Kind::String) return TextResult::success(std::string(doc.string(doc.root())));
  std::string result = write_json(doc, doc.root(), Layout::Indented);
  if (result.size() > output_cap) return TextResult::failure(too_large(output_cap));
  return TextResult::success(std::move(result));
}

TextResult run_jq(std::string_view json_text, std::string_view filter, std::size_t output_cap) {
  auto parsed = parse_json(json_text);
  if (!parsed.ok()) return TextResult::failure(parse_error_message(parsed.error()));
  // The parsed value goes to jq as it is: jq reading the text again cost as
  // much as the rest of a simple filter's run.
  auto output = run_compiled(filter, [&](std::string& error) -> std::optional<jv> {
    Document doc = std::move(parsed).value();
    return jq_value_of(doc, error);
  }, output_cap);
  if (!output.ok()) return output;
  return jq_result_text(output.value(), output_cap);
}

namespace {

// The JSON values of a text, one after another, as jq reads its input files.
std::optional<jv> json_values(std::string_view text, std::string& error) {
  if (text.size() > INT_MAX) {
    error = "the input is larger than jq reads";
    return std::nullopt;
  }
  jv values = jv_array();
  jv_parser* parser = jv_parser_new(0);
  jv_parser_set_buf(parser, text.data(), static_cast<int>(text.size()), 0);
  jv value;
  while (is_valid(value = jv_parser_next(parser))) values = jv_array_append(values, value);
  jv_parser_free(parser);
  if (jv_invalid_has_msg(jv_copy(value))) {
    error = jv_text(jv_invalid_get_msg(value));
    jv_free(values);
    return std::nullopt;
  }
  jv_free(value);
  return values;
}

// The filter's $variables: each named argument, and $ARGS with all of them.
std::optional<jv> named_arguments(const std::vector<JqNamedArg>& args, std::string& error) {
  jv named = jv_object();
  for (const auto& arg : args) {
    jv value;
    if (arg.kind == JqNamedArg::Kind::Text) {
      value = jv_string_sized(arg.text.data(), static_cast<int>(arg.text.size()));
    } else if (arg.kind == JqNamedArg::Kind::Json) {
      value = arg.text.size() > INT_MAX ? jv_invalid() : jv_parse_sized(arg.text.data(), static_cast<int>(arg.text.size()));
      if (!is_valid(value)) {
        jv_free(value);
        error = "Invalid JSON text passed to --argjson";
      }
    } else {
      std::string why;
      if (auto values = json_values(arg.text, why)) value = *values;
      else error = "Bad JSON in --slurpfile " + arg.name + ": " + why;
    }
    if (!error.empty()) {
      jv_free(named);
      return std::nullopt;
    }
    // The first of two arguments of one name wins, as in jq.
    jv name = jv_string_sized(arg.name.data(), static_cast<int>(arg.name.size()));
    if (jv_object_has(jv_copy(named), jv_copy(name))) {
      jv_free(name);
      jv_free(value);
    } else {
      named = jv_object_set(named, name, value);
    }
  }
  jv all = jv_object_set(jv_object(), jv_string("positional"), jv_array());
  all = jv_object_set(all, jv_string("named"), jv_copy(named));
  return jv_object_set(named, jv_string("ARGS"), all);
}

}  // namespace

JqCommandLineRun run_jq_command_line(std::string_view json_text, std::string_view filter,
                                     const JqCommandLine& options, std::size_t output_cap) {
  JqCommandLineRun run;
  std::string error;
  std::optional<jv> named = named_arguments(options.named_args, error);
  if (!named) {
    run.diagnostics = "jq: " + error + "\n";
    run.status = 2;
    return run;
  }
  Printing printing;
  if (options.pretty)
    printing.dump_flags = options.tab ? JV_PRINT_TAB | JV_PRINT_PRETTY : JV_PRINT_INDENT_FLAGS(std::clamp(options.indent, 0, 7));
  if (options.colour) {
    printing.dump_flags |= JV_PRINT_COLOR;
    if (const char* colours = std::getenv("JQ_COLORS"); colours && !jq_set_colors(colours))
      run.diagnostics += "Failed to set $JQ_COLORS\n";
  }
  printing.raw_strings = options.raw_strings;
  printing.line_breaks = options.line_breaks;
  Ran ran = run_state(filter, *named, [&](std::string& why) -> std::optional<jv> {
    if (options.null_input) return jv_null();
    if (options.slurp) {
      auto values = json_values(json_text, why);
      if (!values) why = "jq: error (at <stdin>:0): " + why;
      return values;
    }
    auto parsed = parse_json(json_text);
    if (!parsed.ok()) {
      why = parse_error_message(parsed.error());
      return std::nullopt;
    }
    Document doc = std::move(parsed).value();
    return jq_value_of(doc, why);
  }, printing, output_cap);
  run.output = std::move(ran.output);
  run.diagnostics += ran.diagnostics;
  if (!ran.refusal.empty()) run.diagnostics += ran.refusal + "\n";
  run.status = ran.status != 0 ? ran.status : ran.refusal.empty() ? 0 : 5;
  run.last = ran.last;
  return run;
}

}  // namespace quillon
