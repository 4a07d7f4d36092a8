#pragma once
// Which command-line argument is the file to open at start.

#include <optional>
#include <string>
#include <vector>

namespace quillon::host {

// `args` is the whole command line, the program's own path first. The first
// argument that is not an option ("-…") and either ends in ".json" (any case)
// or names an existing regular file; answered exactly as given.
std::optional<std::string> launch_file_path(const std::vector<std::string>& args);

}  // namespace quillon::host
