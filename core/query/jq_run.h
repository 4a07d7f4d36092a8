#pragma once
// jq filters through libjq, the way the query panel shows them: the text is
// parsed by our parser and handed to jq compact; jq's results are gathered
// into one value (several results into one array, array results spliced in)
// and written indented, or shown raw when the value is a string.

#include <cstddef>
#include <string>
#include <string_view>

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

}  // namespace quillon
