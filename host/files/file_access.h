#pragma once
// Reading and writing the user's files for the page. Only paths the user chose
// in this run (the launch file, the answers of our own open and save dialogs)
// are served, so a script that got into the page cannot reach other files.

#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "core/common/result.h"

namespace quillon::host {

class ChosenPaths {
 public:
  void allow(const std::string& path);
  bool allowed(const std::string& path) const;

 private:
  mutable std::mutex mutex_;
  std::set<std::string> paths_;  // absolute, lexically normalised
};

// Absolute form with "." and ".." resolved lexically (relative paths against
// the working directory).
std::string normalise_path(const std::string& path);

inline constexpr const char* kPathNotChosen =
    "Access denied: the file was not opened or chosen in Quillon during this session.";

// The file's bytes as UTF-8 text, exactly as stored (a byte-order mark stays).
// Failures: the system's description and "(os error N)", or
// "stream did not contain valid UTF-8".
Result<std::string> read_text_file(const std::string& path);

// Writes to a temporary file in the same directory that then replaces the
// target, keeping its permissions: a full disk or a crash never leaves a
// half-written document. A missing directory or no write permission fails
// with the system's description and creates nothing.
Status write_text_file(const std::string& path, std::string_view contents);

// The two doors to the user's files (the host commands for small texts, the
// scheme calls for big ones) both read and write through these: a path that
// was not chosen is refused with kPathNotChosen before anything is touched.
Result<std::string> read_chosen_file(const ChosenPaths& chosen, const std::string& path);
Status write_chosen_file(const ChosenPaths& chosen, const std::string& path, std::string_view contents);

}  // namespace quillon::host
