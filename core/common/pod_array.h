#pragma once
// A growable array of plain values. From 128 KB on it lives in a page
// mapping of its own (see map_pages: huge pages), grown with mremap, which
// moves page mappings instead of copying bytes into a second buffer that must
// be faulted in, and trimmed in place: a Document's large arrays grow and are
// trimmed to size without a copy. std::vector (and realloc, which keeps
// blocks up to 32 MB on the heap once glibc has raised its threshold) always
// copies.

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <type_traits>

#include "core/common/memory.h"

namespace quillon {

template <class T>
class PodArray {
  static_assert(std::is_trivially_copyable_v<T>, "PodArray holds plain values only");

 public:
  PodArray() = default;
  ~PodArray() { release(); }
  PodArray(const PodArray& other) { assign(other.data_, other.size_); }
  PodArray& operator=(const PodArray& other) {
    if (this != &other) {
      size_ = 0;
      assign(other.data_, other.size_);
    }
    return *this;
  }
  PodArray(PodArray&& other) noexcept
      : data_(other.data_), size_(other.size_), capacity_(other.capacity_), mapped_(other.mapped_) {
    other.forget();
  }
  PodArray& operator=(PodArray&& other) noexcept {
    if (this != &other) {
      release();
      data_ = other.data_;
      size_ = other.size_;
      capacity_ = other.capacity_;
      mapped_ = other.mapped_;
      other.forget();
    }
    return *this;
  }

  std::size_t size() const { return size_; }
  std::size_t capacity() const { return capacity_; }
  // Memory the array has written: a mapping's pages past the size are
  // untouched (or, reused, belong to no one else) and are not counted.
  std::size_t held_bytes() const { return mapped_ ? whole_pages(size_ * sizeof(T)) : capacity_ * sizeof(T); }
  bool empty() const { return size_ == 0; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }
  T& back() { return data_[size_ - 1]; }
  const T& back() const { return data_[size_ - 1]; }

  void clear() { size_ = 0; }

  // Room for `more` values past the size, doubling so that appends stay
  // amortised constant.
  void room_for(std::size_t more) {
    if (capacity_ - size_ < more) reallocate(capacity_ * 2 > size_ + more ? capacity_ * 2 : size_ + more);
  }
  void reserve(std::size_t capacity) {
    if (capacity > capacity_) reallocate(capacity);
  }
  // Trims a heap array to its size; a mapping only when most of it is
  // spare (see reallocate).
  void shrink_to_fit() {
    if (capacity_ != size_) reallocate(size_);
  }

  void push_back(const T& value) {
    if (size_ == capacity_) room_for(1);
    data_[size_++] = value;
  }
  void append(const T* values, std::size_t count) {
    room_for(count);
    if (count) std::memcpy(data_ + size_, values, count * sizeof(T));
    size_ += count;
  }
  // Adds `count` values for the caller to write, and answers the first.
  T* extend(std::size_t count) {
    room_for(count);
    T* first = data_ + size_;
    size_ += count;
    return first;
  }
  // Shrinks only; new values would be uninitialised.
  void truncate(std::size_t size) {
    if (size < size_) size_ = size;
  }

 private:
  T* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  bool mapped_ = false;  // data_ is a mapping of its own, else from malloc

  static constexpr std::size_t kMapBytes = kHugeFromBytes;
  static constexpr std::size_t kTrimBytes = std::size_t{4} << 20;

  void forget() {
    data_ = nullptr;
    size_ = capacity_ = 0;
    mapped_ = false;
  }

  void release() {
    if (mapped_) unmap_pages(data_, whole_pages(capacity_ * sizeof(T)));
    else std::free(data_);
    data_ = nullptr;
    mapped_ = false;
  }

  void assign(const T* values, std::size_t count) {
    reserve(count);
    if (count) std::memcpy(data_, values, count * sizeof(T));
    size_ = count;
  }

  void reallocate(std::size_t capacity) {
    if (capacity == 0) {
      release();
      capacity_ = 0;
      return;
    }
#if defined(__linux__)
    if (mapped_ || capacity * sizeof(T) >= kMapBytes) {
      // Whole huge pages; the slack past `capacity` is usable capacity.
      std::size_t bytes = mapping_bytes(capacity * sizeof(T));
      const std::size_t held = whole_pages(capacity_ * sizeof(T));
      if (mapped_ && bytes <= held) {
        // Pages never written cost nothing, so only a large spare part is
        // cut off (and kept for the next large array); a smaller one stays,
        // and the mapping goes back whole, fit for the next array of its size.
        if (held - bytes < kTrimBytes || held - bytes < held / 2) return;
        trim_pages(data_, held, bytes);
        capacity_ = bytes / sizeof(T);
        if (size_ > capacity_) size_ = capacity_;
        return;
      }
      void* grown = mapped_ ? remap_pages(data_, held, bytes) : nullptr;
      if (!grown) {
        grown = map_pages(bytes);
        if (!grown) throw std::bad_alloc();
        const std::size_t keep = size_ < capacity ? size_ : capacity;
        if (keep) std::memcpy(grown, data_, keep * sizeof(T));
        release();
      }
      data_ = static_cast<T*>(grown);
      mapped_ = true;
      capacity_ = bytes / sizeof(T);  // whole_pages() of it gives `bytes` back
      if (size_ > capacity_) size_ = capacity_;
      return;
    }
#endif
    void* grown = std::realloc(data_, capacity * sizeof(T));
    if (!grown) throw std::bad_alloc();
    data_ = static_cast<T*>(grown);
    capacity_ = capacity;
  }
};

inline std::string_view view_of(const PodArray<char>& chars) { return {chars.data(), chars.size()}; }

}  // namespace quillon
