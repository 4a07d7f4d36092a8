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
  values.truncate(count - 5);
  values.shrink_to_fit();
  // Trimmed to the page that holds the last value.
  EXPECT_GE(values.capacity(), count - 5);
  EXPECT_LT((values.capacity() - (count - 5)) * sizeof(Triple), 4096u);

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

}  // namespace
}  // namespace quillon
