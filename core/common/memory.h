#pragma once
// Large buffers: hints for them, and page mappings for growable arrays.

#include <cstddef>

namespace quillon {

// Asks the system to back the untouched buffer [data, data + bytes) with huge
// pages where it can: a 100 MB text then costs a few hundred page faults
// instead of tens of thousands. Only worth it for buffers of megabytes; a
// no-op elsewhere and where the system does not offer it.
void advise_large_buffer(void* data, std::size_t bytes);

// Page mappings for large arrays (Linux only; elsewhere callers use malloc).
// A released mapping is kept for a while and handed out again, so that
// parsing a document after another (each edit of a large text re-parses it)
// reuses memory that is already faulted in instead of faulting and zeroing
// every page anew. Kept mappings stay resident (a few hundred megabytes at
// most) until release_kept_pages(), which a long-running program calls when
// it has been idle for a while. Sizes are whole pages.
constexpr std::size_t kPageBytes = 4096;
inline std::size_t whole_pages(std::size_t bytes) { return (bytes + kPageBytes - 1) & ~(kPageBytes - 1); }
// The size of the mapping map_pages() makes for `bytes`: whole pages, or
// from kHugeFromBytes on, whole huge pages, which it backs with huge pages
// where the system offers them. On a virtual machine a small page's first
// write can cost ten microseconds or more, so a huge page, zeroed in a
// fraction of the time 512 faults take, pays off even when little of it is
// used.
constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;
constexpr std::size_t kHugeFromBytes = std::size_t{128} << 10;
inline std::size_t mapping_bytes(std::size_t bytes) {
  return bytes >= kHugeFromBytes ? (bytes + kHugePageBytes - 1) & ~(kHugePageBytes - 1) : whole_pages(bytes);
}

void release_kept_pages();

// A mapping of at least `bytes` (updated to its real size), or nullptr.
void* map_pages(std::size_t& bytes);
// The mapping resized to `new_bytes`, perhaps moved, contents kept up to the
// smaller size; nullptr when that fails (the old mapping is then unchanged).
void* remap_pages(void* data, std::size_t old_bytes, std::size_t new_bytes);
void unmap_pages(void* data, std::size_t bytes);
// Cuts the mapping to its first `new_bytes` (fewer than `old_bytes`) in
// place; the pages cut off are released as a mapping of their own, so that
// an array trimmed to size leaves its spare pages for the next one to grow.
void trim_pages(void* data, std::size_t old_bytes, std::size_t new_bytes);

}  // namespace quillon
