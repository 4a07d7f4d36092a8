#pragma once
// Reading a whole file or stream into memory.

#include <string>

namespace quillon {

// Appends everything left to read on `fd` to `out`. A regular file is read
// in place into room for its whole size (and a little more, to see one that
// grows meanwhile); appending chunks would regrow and copy a large text many
// times over, each copy into memory that must be faulted in. False on a read
// error, with errno set; `out` then holds what was read.
bool read_to_end(int fd, std::string& out);

}  // namespace quillon
