/*
 * Picks the file to open at start from the command line, skipping the program path, options and
 * arguments that are not valid UTF-8. The first match wins.
 */
#include "host/files/launch_file.h"

#include <sys/stat.h>

#include "core/common/text.h"

namespace quillon::host {

namespace {

bool has_json_extension(const std::string& arg) {
  auto slash = arg.rfind('/');
  std::string name = slash == std::string::npos ? arg : arg.substr(slash + 1);
  auto dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return false;  // ".json" alone has no extension
  std::string ext = name.substr(dot + 1);
  if (ext.size() != 4) return false;
  const char* json = "json";
  for (int i = 0; i < 4; ++i)
    if ((ext[i] | 0x20) != json[i]) return false;
  return true;
}

bool is_regular_file(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::optional<std::string> launch_file_path(const std::vector<std::string>& args) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (!is_valid_utf8(a)) continue;
    // An argument ending in .json is returned even if no such file exists; other arguments must
    // name a regular file.
    if (!a.empty() && a[0] == '-') continue;
    if (has_json_extension(a)) return a;
    if (!a.empty() && is_regular_file(a)) return a;
  }
  return std::nullopt;
}

}  // namespace quillon::host
