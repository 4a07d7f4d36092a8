#pragma once
// jq filters through libjq, the way the query panel shows them: the text is
// parsed by our parser and handed to jq compact; jq's results are gathered
// into one value (several results into one array, array results spliced in)
// and written indented, or shown raw when the value is a string.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/result.h"

namespace quillon {

inline constexpr std::size_t kJqOutputCap = std::size_t{256} << 20;

// Starts and stops a jq state to check that the engine works. The error reads
// "Failed to initialize jq: " and the cause.
Result<Unit> check_jq_engine();

// Runs `filter` over one compact JSON input like `jq -c`: one result per line,
// each followed by a line break. Errors are jq's first diagnostic line
// ("jq: error: …", "jq: error (at <stdin>:0): …"), or "Non-zero exit code: N"
// when jq stopped with a failure status and said nothing. Output beyond
// `output_cap` bytes stops the run with a "Result too large" error.
Result<std::string> run_jq_filter(std::string_view compact_input, std::string_view filter,
                                  std::size_t output_cap = kJqOutputCap);

// Turns jq's output lines into the panel's text (see the header comment).
// A filter with no results at all gives an empty text.
Result<std::string> jq_result_text(std::string_view jq_output, std::size_t output_cap = kJqOutputCap);

// The whole chain: parse `json_text`, run, gather.
Result<std::string> run_jq(std::string_view json_text, std::string_view filter,
                           std::size_t output_cap = kJqOutputCap);

// jq's own command line: the options that change what the filter sees and
// how each result is written.
struct JqNamedArg {
  enum class Kind { Text, Json, JsonValues };  // --arg, --argjson, --slurpfile
  std::string name;
  std::string text;  // the value's text, its JSON text, or a file of JSON values
  Kind kind = Kind::Text;
};
struct JqCommandLine {
  bool null_input = false;  // -n: one run on null; the JSON text is not read
  bool slurp = false;       // -s: the text's JSON values (any number) as one array
  std::vector<JqNamedArg> named_args;  // $name, and $ARGS.named
  bool pretty = false;      // indented (jq's default) rather than one compact line each
  int indent = 2;           // spaces per level when pretty, 0 to 7
  bool tab = false;         // a tab per level when pretty
  bool raw_strings = false; // -r: a string result as its text
  bool line_breaks = true;  // -j turns them off
  bool colour = false;      // jq's colours (JQ_COLORS is honoured)
};
struct JqCommandLineRun {
  std::string output;       // the results written before any error
  std::string diagnostics;  // what goes to standard error: jq's messages, or why nothing ran
  int status = 0;           // jq's: 0; 2 unreadable input; 3 a compile error; 5 a runtime error; halt_error's code
  int last = -1;            // the last result: -1 none, 0 null or false, 1 anything else
};
// Runs `filter` over `json_text` (one JSON document, read by our parser as
// the panel reads it; with `slurp`, any number of values, read as jq reads them).
JqCommandLineRun run_jq_command_line(std::string_view json_text, std::string_view filter,
                                     const JqCommandLine& options, std::size_t output_cap = kJqOutputCap);

}  // namespace quillon
