#include "host/files/file_access.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/common/text.h"

namespace quillon::host {

std::string normalise_path(const std::string& path) {
  gchar* canonical = g_canonicalize_filename(path.c_str(), nullptr);
  std::string out = canonical;
  g_free(canonical);
  return out;
}

void ChosenPaths::allow(const std::string& path) {
  std::lock_guard lock(mutex_);
  paths_.insert(normalise_path(path));
}

bool ChosenPaths::allowed(const std::string& path) const {
  if (path.empty()) return false;
  std::lock_guard lock(mutex_);
  return paths_.count(normalise_path(path)) > 0;
}

namespace {
std::string os_error(int err) { return std::string(std::strerror(err)) + " (os error " + std::to_string(err) + ")"; }
}  // namespace

Result<std::string> read_text_file(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Result<std::string>::failure(os_error(errno));
  std::string data;
  char buffer[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      return Result<std::string>::failure(os_error(err));
    }
    if (n == 0) break;
    data.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (!is_valid_utf8(data)) return Result<std::string>::failure("stream did not contain valid UTF-8");
  return Result<std::string>::success(std::move(data));
}

Status write_text_file(const std::string& path, std::string_view contents) {
  GFile* file = g_file_new_for_path(path.c_str());
  GError* error = nullptr;
  gboolean ok = g_file_replace_contents(file, contents.data(), contents.size(), nullptr, FALSE,
                                        G_FILE_CREATE_NONE, nullptr, nullptr, &error);
  g_object_unref(file);
  if (!ok) {
    std::string message = error ? error->message : "Could not write the file";
    g_clear_error(&error);
    return Status::failure(std::move(message));
  }
  return ok_status();
}

}  // namespace quillon::host
