#pragma once
// Member-name facts that must agree wherever they are used: the Document
// builder and the reformatter put array-index names first in the held member
// order and find repeated names by hash; JSONPath reads an index-like name
// on an array as that element, as JavaScript does.

#include <cstdint>
#include <cstring>
#include <string_view>

namespace quillon {

// Whether the name is an array index, "0".."4294967294" in canonical decimal
// form, and which.
inline bool array_index(std::string_view name, std::uint32_t& index) {
  if (name.empty() || name.size() > 10) return false;
  if (name[0] == '0') {
    index = 0;
    return name.size() == 1;
  }
  std::uint64_t v = 0;
  for (char c : name) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (v > 4294967294ull) return false;
  index = static_cast<std::uint32_t>(v);
  return true;
}

// Eight bytes a step: member names are hashed once per member.
inline std::uint64_t name_hash(std::string_view s) {
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ s.size();
  const char* p = s.data();
  std::size_t n = s.size();
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    h = (h ^ w) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  std::uint64_t tail = 0;
  for (std::size_t i = 0; i < n; ++i) tail |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
  h = (h ^ tail) * 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 29);
}

}  // namespace quillon
