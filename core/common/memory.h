#pragma once
// Hints for large buffers (input texts, Document arrays, written output).

#include <cstddef>

namespace quillon {

// Asks the system to back the untouched buffer [data, data + bytes) with huge
// pages where it can: a 100 MB text then costs a few hundred page faults
// instead of tens of thousands. Only worth it for buffers of megabytes; a
// no-op elsewhere and where the system does not offer it.
void advise_large_buffer(void* data, std::size_t bytes);

}  // namespace quillon
