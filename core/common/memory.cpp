#include "core/common/memory.h"

#include <cstdint>
#include <mutex>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace quillon {

void advise_large_buffer(void* data, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
  if (bytes < 2 * kHuge) return;
  auto start = (reinterpret_cast<std::uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
  auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kHuge - 1);
  if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

#if defined(__linux__)

namespace {

// Enough for the arrays of a large document or two, bounded in bytes. Kept
// pages stay resident and dirty: handing them back to the kernel lazily
// (MADV_FREE) made every later first write to them cost almost as much as a
// fresh page's fault, which undid the reuse. release_kept_pages() gives them
// back for good.
constexpr int kKeptMappings = 12;
constexpr std::size_t kKeptBytes = std::size_t{512} << 20;

struct Kept {
  void* data;
  std::size_t bytes;
};

struct MappingCache {
  std::mutex mutex;
  Kept kept[kKeptMappings] = {};
  int count = 0;
  std::size_t bytes = 0;

  Kept take(int i) {
    Kept k = kept[i];
    kept[i] = kept[--count];
    bytes -= k.bytes;
    return k;
  }
};

MappingCache& cache() {
  static MappingCache* c = new MappingCache;  // never destroyed: used until exit
  return *c;
}

// A fresh mapping of `bytes` (from mapping_bytes). One of whole huge pages
// starts on a huge-page boundary and is advised to use them: the first write
// to each 2 MB then costs one fault instead of 512, and on a virtual machine
// a small page's fault costs ten microseconds or more.
void* fresh_mapping(std::size_t bytes) {
  const bool huge = bytes % kHugePageBytes == 0;
  const std::size_t span = huge ? bytes + kHugePageBytes : bytes;
  void* data = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (data == MAP_FAILED) return nullptr;
  if (!huge) return data;
  auto* start = static_cast<char*>(data);
  auto* aligned = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(start) + kHugePageBytes - 1) &
                                          ~(kHugePageBytes - 1));
  if (aligned > start) munmap(start, static_cast<std::size_t>(aligned - start));
  if (start + span > aligned + bytes) munmap(aligned + bytes, static_cast<std::size_t>(start + span - aligned - bytes));
  // Advised whole, so that it stays one region that mremap can move
  // (advising part of it would split it); growth keeps the advice.
  madvise(aligned, bytes, MADV_HUGEPAGE);
  return aligned;
}

}  // namespace

void* map_pages(std::size_t& bytes) {
  bytes = mapping_bytes(bytes);
  Kept found{nullptr, 0};
  {
    auto& c = cache();
    std::lock_guard<std::mutex> lock(c.mutex);
    // The smallest kept mapping that holds `bytes` (arrays grow, and are
    // trimmed to size when done); else the largest smaller one, grown below.
    int fit = -1, grow = -1;
    for (int i = 0; i < c.count; ++i) {
      std::size_t size = c.kept[i].bytes;
      if (size >= bytes && (fit < 0 || size < c.kept[fit].bytes)) fit = i;
      if (size < bytes && (grow < 0 || size > c.kept[grow].bytes)) grow = i;
    }
    if (fit >= 0) found = c.take(fit);
    else if (grow >= 0) found = c.take(grow);
  }
  if (!found.data) return fresh_mapping(bytes);
  if (found.bytes >= bytes) {
    bytes = found.bytes;
    return found.data;
  }
  if (void* grown = remap_pages(found.data, found.bytes, bytes)) return grown;
  unmap_pages(found.data, found.bytes);
  return fresh_mapping(bytes);
}

void* remap_pages(void* data, std::size_t old_bytes, std::size_t new_bytes) {
  if (new_bytes <= old_bytes || new_bytes % kHugePageBytes != 0) {
    void* moved = mremap(data, old_bytes, new_bytes, MREMAP_MAYMOVE);
    return moved == MAP_FAILED ? nullptr : moved;
  }
  void* grown = mremap(data, old_bytes, new_bytes, 0);
  if (grown != MAP_FAILED) return grown;
  // Moved, onto a huge-page boundary: the kernel's own choice of address
  // would split the huge pages already written into small ones.
  void* place = fresh_mapping(new_bytes);
  if (!place) return nullptr;
  void* moved = mremap(data, old_bytes, new_bytes, MREMAP_MAYMOVE | MREMAP_FIXED, place);
  if (moved != MAP_FAILED) return moved;
  munmap(place, new_bytes);
  return nullptr;
}

void unmap_pages(void* data, std::size_t bytes) {
  {
    auto& c = cache();
    std::lock_guard<std::mutex> lock(c.mutex);
    // Room by dropping the smallest kept mappings, if this one is worth more.
    while (c.count > 0 && (c.count == kKeptMappings || c.bytes + bytes > kKeptBytes)) {
      int smallest = 0;
      for (int i = 1; i < c.count; ++i)
        if (c.kept[i].bytes < c.kept[smallest].bytes) smallest = i;
      if (c.kept[smallest].bytes >= bytes) break;
      Kept dropped = c.take(smallest);
      munmap(dropped.data, dropped.bytes);
    }
    if (c.count < kKeptMappings && c.bytes + bytes <= kKeptBytes) {
      c.kept[c.count++] = {data, bytes};
      c.bytes += bytes;
      return;
    }
  }
  munmap(data, bytes);
}

void trim_pages(void* data, std::size_t old_bytes, std::size_t new_bytes) {
  unmap_pages(static_cast<char*>(data) + new_bytes, old_bytes - new_bytes);
}

void release_kept_pages() {
  auto& c = cache();
  std::lock_guard<std::mutex> lock(c.mutex);
  while (c.count > 0) {
    Kept k = c.take(c.count - 1);
    munmap(k.data, k.bytes);
  }
}

#else

void release_kept_pages() {}
void* map_pages(std::size_t&) { return nullptr; }
void trim_pages(void*, std::size_t, std::size_t) {}
void* remap_pages(void*, std::size_t, std::size_t) { return nullptr; }
void unmap_pages(void*, std::size_t) {}

#endif

}  // namespace quillon
