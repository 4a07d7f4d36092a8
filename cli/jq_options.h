#pragma once
// `quillon-cli jq`'s arguments: the filter, the file, and jq's own flags
// (short ones may be joined, as in -rc).

#include <optional>
#include <string>
#include <vector>

#include "core/query/jq_run.h"

namespace quillon::cli {

inline constexpr const char* kJqUsage =
    "jq [-c] [-r] [-j] [-s] [-n] [-e] [--indent N] [--tab] [--arg NAME TEXT] [--argjson NAME JSON] "
    "[--slurpfile NAME FILE] FILTER [FILE]";

struct JqInvocation {
  std::string filter;
  std::string file = "-";
  JqCommandLine options;
  bool jq_form = false;      // -c, -r, -j, --indent or --tab: each result as jq writes it
  bool exit_status = false;  // -e
};

// The invocation, or nullopt with the reason in `error`. A --slurpfile
// argument's text is its file's path, still to be read.
std::optional<JqInvocation> parse_jq_arguments(const std::vector<std::string>& args, std::string& error);

}  // namespace quillon::cli
