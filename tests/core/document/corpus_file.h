#pragma once
// The bytes of a corpus file, for tests that run over the shared corpus.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace quillon {

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace quillon
