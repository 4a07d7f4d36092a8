/*
 * Works out the two path-bar figures with an explicit stack of frames, each holding a container
 * and the next child to visit, so deep documents never recurse.
 */
#include "core/views/tree/tree_stats.h"

#include <algorithm>
#include <vector>

namespace quillon {

namespace {

constexpr std::uint32_t kCountDepth = 40;
constexpr std::uint64_t kCountStop = 50'000;

}  // namespace

std::uint64_t capped_node_count(const Document& doc) {
  if (!doc.has_value()) return 0;
  struct Frame {
    NodeId node;
    std::uint32_t next;
    std::uint32_t depth;
    std::uint64_t total;
  };
  std::vector<Frame> stack{{doc.root(), 0, 0, 1}};
  for (;;) {
    Frame& top = stack.back();
    // The cap applies per frame. A child frame that stops at 50,000 is still added whole, so a
    // root holding one array of 60,000 numbers answers 1 + 50,000 = 50,001.
    if (top.total >= kCountStop || top.next == doc.size(top.node)) {
      std::uint64_t done = top.total;
      stack.pop_back();
      if (stack.empty()) return done;
      stack.back().total += done;
      continue;
    }
    NodeId child = doc.child(top.node, top.next++);
    std::uint32_t depth = top.depth + 1;
    // Primitives, empty containers and anything below depth 40 count as one and get no frame.
    if (depth > kCountDepth || doc.size(child) == 0) {
      top.total += 1;
      continue;
    }
    stack.push_back({child, 0, depth, 1});
  }
}

std::uint32_t document_depth(const Document& doc) {
  if (!doc.has_value() || !doc.is_container(doc.root())) return 0;
  struct Frame {
    NodeId node;
    std::uint32_t next;
  };
  std::vector<Frame> stack{{doc.root(), 0}};
  std::uint32_t deepest = 0;
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next == doc.size(top.node)) {
      stack.pop_back();
      continue;
    }
    NodeId child = doc.child(top.node, top.next++);
    // The child's level is the stack's height.
    deepest = std::max(deepest, static_cast<std::uint32_t>(stack.size()));
    // Empty containers are not pushed, but their level was counted just above, so [[]] gives 1 and
    // [[1]] gives 2.
    if (doc.size(child) > 0) stack.push_back({child, 0});
  }
  return deepest;
}

}  // namespace quillon
