/*
 * Implements the file operations behind the page's file access. The chosen-path set compares paths
 * only in their normalised form, under a mutex. Reading returns raw bytes only if they are valid
 * UTF-8. Writing goes to a temporary sibling file that is renamed over the target, falling back to
 * truncating in place only when the folder refuses new files. The chosen-file wrappers check the
 * set before touching the disk.
 */
#include "host/files/file_access.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/common/read_to_end.h"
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

// An empty path is refused before normalising. Otherwise "a/../b.json" and "b.json" in the same
// working directory compare equal.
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
  // errno is saved before close, which could overwrite it.
  if (!read_to_end(fd, data)) {
    int err = errno;
    ::close(fd);
    return Result<std::string>::failure(os_error(err));
  }
  ::close(fd);
  // Invalid UTF-8 is refused whole; nothing partial is returned.
  if (!is_valid_utf8(data)) return Result<std::string>::failure("stream did not contain valid UTF-8");
  return Result<std::string>::success(std::move(data));
}

namespace {

Status write_fully(int fd, std::string_view contents) {
  std::size_t done = 0;
  // Short writes continue from where they stopped, and writes interrupted by a signal are retried.
  while (done < contents.size()) {
    ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Status::failure(os_error(errno));
    }
    done += static_cast<std::size_t>(n);
  }
  return ok_status();
}

// Only when the folder refuses a new file but the file itself may be written:
// replacing in place is then the one way to save at all.
Status overwrite_in_place(const std::string& path, std::string_view contents) {
  int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return Status::failure(os_error(errno));
  Status written = write_fully(fd, contents);
  if (written.ok() && ::fsync(fd) != 0) written = Status::failure(os_error(errno));
  ::close(fd);
  return written;
}

}  // namespace

Status write_text_file(const std::string& path, std::string_view contents) {
  // Write through a symbolic link to its target, so the link itself survives.
  std::string target = path;
  // When realpath fails, for example for a new file, the path is used as given.
  if (char* resolved = ::realpath(path.c_str(), nullptr)) {
    target = resolved;
    std::free(resolved);
  }
  struct stat existing;
  bool exists = ::stat(target.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) return Status::failure(os_error(EISDIR));

  auto slash = target.rfind('/');
  std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
  std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  // For example, "/home/u/a.json" gives the temporary file "/home/u/.a.json.quillon-XXXXXX", which
  // mkstemp completes. It sits in the same directory, so the final rename replaces the target
  // within one filesystem.
  std::string temp = dir + "/." + name + ".quillon-XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    int err = errno;
    // This fallback applies only to a refused or read-only folder when the target already exists
    // and is writable; every other failure is reported.
    if ((err == EACCES || err == EPERM || err == EROFS) && exists && ::access(target.c_str(), W_OK) == 0)
      return overwrite_in_place(target, contents);
    return Status::failure(os_error(err));
  }
  mode_t mode;
  if (exists) {
    mode = existing.st_mode & 07777;
  } else {
    // umask can only be read by setting it, so it is restored at once. With a mask of 022, a new
    // file gets 0666 & ~022 = 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  Status written = write_fully(fd, contents);
  if (written.ok() && ::fchmod(fd, mode) != 0) written = Status::failure(os_error(errno));
  if (written.ok() && exists) (void)::fchown(fd, existing.st_uid, existing.st_gid);
  if (written.ok() && ::fsync(fd) != 0) written = Status::failure(os_error(errno));
  if (::close(fd) != 0 && written.ok()) written = Status::failure(os_error(errno));
  // The rename happens only after the write, mode, sync and close have succeeded; on any failure,
  // the temporary file is removed.
  if (written.ok() && ::rename(temp.c_str(), target.c_str()) != 0) written = Status::failure(os_error(errno));
  if (!written.ok()) ::unlink(temp.c_str());
  return written;
}

Result<std::string> read_chosen_file(const ChosenPaths& chosen, const std::string& path) {
  if (!chosen.allowed(path)) return Result<std::string>::failure(kPathNotChosen);
  return read_text_file(path);
}

Status write_chosen_file(const ChosenPaths& chosen, const std::string& path, std::string_view contents) {
  if (!chosen.allowed(path)) return Status::failure(kPathNotChosen);
  return write_text_file(path, contents);
}

}  // namespace quillon::host
