#include "core/common/pod_array.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace quillon {
namespace {

struct Triple {
  std::uint32_t a, b, c;  // 12 bytes: does not divide a page
};

// Growth from the heap into a mapping of its own and on through several
// mremap steps (past the sizes where huge-page advice applies) keeps every
// value; trimming and copying keep them too.
TEST(PodArray, KeepsValuesThroughGrowthTrimAndCopy) {
  PodArray<Triple> values;
  const std::uint32_t count = 3'000'000;  // about 36 MB
  for (std::uint32_t i = 0; i < count; ++i) values.push_back({i, ~i, i * 7});
  // A mapping with a little spare room keeps it; one mostly spare is
  // trimmed to the huge page that holds the last value.
  values.truncate(count - 5);
  const std::size_t grown = values.capacity();
  values.shrink_to_fit();
  EXPECT_EQ(values.capacity(), grown);
  values.truncate(count / 3);
  values.shrink_to_fit();
  EXPECT_GE(values.capacity(), count / 3);
  EXPECT_LT((values.capacity() - count / 3) * sizeof(Triple), kHugePageBytes);
  for (std::uint32_t i = count / 3; i < count - 5; ++i) values.push_back({i, ~i, i * 7});

  PodArray<Triple> copy = values;
  PodArray<Triple> moved = std::move(values);
  EXPECT_TRUE(values.empty());
  ASSERT_EQ(copy.size(), count - 5);
  ASSERT_EQ(moved.size(), count - 5);
  for (std::uint32_t i = 0; i < count - 5; i += 997) {
    ASSERT_EQ(copy[i].a, i);
    ASSERT_EQ(moved[i].b, ~i);
    ASSERT_EQ(moved[i].c, i * 7);
  }
  EXPECT_EQ(moved.back().a, count - 6);
}

TEST(PodArray, ExtendAppendAndEmptying) {
  PodArray<char> chars;
  chars.append("abc", 3);
  char* tail = chars.extend(2);
  tail[0] = 'd';
  tail[1] = 'e';
  EXPECT_EQ(view_of(chars), "abcde");
  chars.reserve(4 << 20);  // into a mapping, and back out to nothing
  EXPECT_EQ(view_of(chars), "abcde");
  chars.clear();
  chars.shrink_to_fit();
  EXPECT_EQ(chars.capacity(), 0u);
  chars.push_back('x');
  EXPECT_EQ(view_of(chars), "x");
}

#if defined(__linux__)
bool on_huge_page_boundary(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % kHugePageBytes == 0; }

// The pages a trim cuts off and a released mapping are handed to the next
// arrays that fit them, and such a mapping can still be grown. Mappings of
// huge-page sizes start on a huge-page boundary, and stay on one when they
// grow, so that the huge pages already written are not split.
TEST(PageMappings, CutAndReleasedPagesAreReused) {
  release_kept_pages();
  const std::size_t huge = kHugePageBytes;
  std::size_t bytes = 3 * huge + 1;
  auto* first = static_cast<char*>(map_pages(bytes));
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(bytes, 4 * huge);
  EXPECT_TRUE(on_huge_page_boundary(first));
  first[0] = 'a';
  trim_pages(first, bytes, huge);

  std::size_t spare = 3 * huge;
  auto* second = static_cast<char*>(map_pages(spare));
  EXPECT_EQ(second, first + huge);
  unmap_pages(second, spare);

  unmap_pages(first, huge);
  std::size_t again = huge;
  auto* third = static_cast<char*>(map_pages(again));
  ASSERT_EQ(third, first);
  auto* grown = static_cast<char*>(remap_pages(third, again, 8 * huge));
  ASSERT_NE(grown, nullptr);
  EXPECT_TRUE(on_huge_page_boundary(grown));
  EXPECT_EQ(grown[0], 'a');
  unmap_pages(grown, 8 * huge);
  release_kept_pages();
}
#endif

}  // namespace
}  // namespace quillon
