/*
 * Reads a descriptor to its end straight into the string's own buffer. A regular file's size from
 * fstat sets the first reservation, and the capacity doubles whenever less than 64 KB of room
 * remains.
 */
#include "core/common/read_to_end.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/common/memory.h"

namespace quillon {

bool read_to_end(int fd, std::string& out) {
  constexpr std::size_t kStep = std::size_t{1} << 16;
  struct stat info;
  const std::size_t expected =
      fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) : 0;
  std::size_t length = out.size();
  out.reserve(length + expected + kStep);
  advise_large_buffer(out.data(), out.capacity());
  bool ok = true;
  for (;;) {
    if (out.capacity() - length < kStep) out.reserve(out.capacity() * 2);
    out.resize(out.capacity());
    ssize_t n = ::read(fd, out.data() + length, out.size() - length);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    length += static_cast<std::size_t>(n);
  }
  // Saved so that the final resize cannot change the errno the caller sees.
  const int err = errno;
  out.resize(length);
  errno = err;
  return ok;
}

}  // namespace quillon
