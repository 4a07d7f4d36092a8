#include "core/query/jq_run.h"

#include <climits>
#include <memory>

#include "core/common/text.h"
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

}  // namespace

Result<Unit> check_jq_engine() {
  State jq(jq_init());
  if (!jq) return Result<Unit>::failure(kNoState);
  return ok_status();
}

TextResult run_jq_filter(std::string_view compact_input, std::string_view filter, std::size_t output_cap) {
  State jq(jq_init());
  if (!jq) return TextResult::failure(kNoState);
  std::string diagnostics;
  jq_set_error_cb(jq.get(), collect_error, &diagnostics);
  jq_set_debug_cb(jq.get(), drop_message, nullptr);
  jq_set_stderr_cb(jq.get(), drop_message, nullptr);
  if (JqMemoryHandler handler = jq_memory_handler()) jq_set_nomem_handler(jq.get(), handler, nullptr);
  // No module search path: a filter cannot import files from the disk.
  jq_set_attr(jq.get(), jv_string("JQ_LIBRARY_PATH"), jv_array());

  const std::string program(filter);
  if (program.find('\0') != std::string::npos)
    return TextResult::failure("jq: error: the filter contains a NUL character");
  if (!jq_compile(jq.get(), program.c_str())) return failure_from(diagnostics, 3);

  if (compact_input.size() > INT_MAX) return TextResult::failure(too_large(output_cap));
  jv_parser* parser = jv_parser_new(0);
  jv_parser_set_buf(parser, compact_input.data(), static_cast<int>(compact_input.size()), 0);
  jv input = jv_parser_next(parser);
  jv_parser_free(parser);
  if (!is_valid(input)) {
    if (!jv_invalid_has_msg(jv_copy(input))) {
      jv_free(input);
      return TextResult::failure("parse error: the input is empty");
    }
    return TextResult::failure("parse error: " + jv_text(jv_invalid_get_msg(input)));
  }

  jq_start(jq.get(), input, 0);
  std::string output;
  jv result;
  while (is_valid(result = jq_next(jq.get()))) {
    output += jv_text(jv_dump_string(result, 0));
    output += '\n';
    if (output.size() > output_cap) return TextResult::failure(too_large(output_cap));
  }

  if (jq_halted(jq.get())) {
    jv_free(result);
    jv code = jq_get_exit_code(jq.get());
    int exit_code = 0;
    if (!is_valid(code)) exit_code = 0;
    else if (jv_get_kind(code) == JV_KIND_NUMBER) exit_code = static_cast<int>(jv_number_value(code));
    else exit_code = 5;
    jv_free(code);
    jv message = jq_get_error_message(jq.get());
    if (jv_get_kind(message) == JV_KIND_STRING) {
      diagnostics += jv_text(message);
    } else if (jv_get_kind(message) != JV_KIND_NULL && is_valid(message)) {
      diagnostics += jv_text(jv_dump_string(message, 0));
      diagnostics += '\n';
    } else {
      jv_free(message);
    }
    if (exit_code != 0) return failure_from(diagnostics, exit_code);
    return TextResult::success(std::move(output));
  }
  if (jv_invalid_has_msg(jv_copy(result))) {
    jv message = jv_invalid_get_msg(result);
    if (jv_get_kind(message) == JV_KIND_STRING)
      diagnostics += "jq: error (at <stdin>:0): " + jv_text(message) + "\n";
    else
      diagnostics += "jq: error (at <stdin>:0) (not a string): " + jv_text(jv_dump_string(message, 0)) + "\n";
    return failure_from(diagnostics, 5);
  }
  jv_free(result);
  return TextResult::success(std::move(output));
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
  std::string input;
  {
    auto parsed = parse_json(json_text);
    if (!parsed.ok()) return TextResult::failure(parse_error_message(parsed.error()));
    input = write_json(parsed.value(), parsed.value().root(), Layout::Compact);
  }
  auto output = run_jq_filter(input, filter, output_cap);
  if (!output.ok()) return output;
  return jq_result_text(output.value(), output_cap);
}

}  // namespace quillon
