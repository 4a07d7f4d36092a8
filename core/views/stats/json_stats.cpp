/*
 * Computes the stats view's figures: compute_stats rejects empty roots through counts_as_empty,
 * then walks every value depth-first with an explicit stack, handing each to a Counter that adds
 * to one shared JsonStats. The Counter's seen bits let each type enter type_order once, in
 * first-met order. The other functions only read a finished JsonStats.
 */
#include "core/views/stats/json_stats.h"

#include <vector>

#include "core/common/text.h"

namespace quillon {

namespace {

// Counts one value of kind `kind` at `level`; containers are descended by the caller.
struct Counter {
  JsonStats& s;
  const Document& doc;
  unsigned seen = 0;

  void met(StatsType type) {
    // One bit per StatsType; a type is appended only when its bit is first set, so at most
    // kStatsTypeCount writes happen and each index stays in range.
    const unsigned bit = 1u << static_cast<unsigned>(type);
    if (seen & bit) return;
    seen |= bit;
    s.type_order[s.types_met++] = type;
  }

  void count(NodeId node, std::uint32_t level) {
    ++s.total_values;
    if (level > s.max_depth) s.max_depth = level;
    switch (doc.kind(node)) {
      case Kind::Null:
        ++s.null_count;
        met(StatsType::Null);
        break;
      case Kind::False:
      case Kind::True:
        ++s.boolean_count;
        met(StatsType::Boolean);
        break;
      case Kind::Number:
        ++s.number_count;
        met(StatsType::Number);
        break;
      case Kind::String:
        ++s.string_count;
        s.string_length += utf16_length(doc.string(node));
        met(StatsType::String);
        break;
      case Kind::Array:
        ++s.array_count;
        met(StatsType::Array);
        break;
      case Kind::Object:
        ++s.object_count;
        s.total_keys += doc.size(node);
        met(StatsType::Object);
        break;
    }
  }
};

}  // namespace

std::uint64_t JsonStats::count_of(StatsType type) const {
  switch (type) {
    case StatsType::Object: return object_count;
    case StatsType::Array: return array_count;
    case StatsType::String: return string_count;
    case StatsType::Number: return number_count;
    case StatsType::Boolean: return boolean_count;
    case StatsType::Null: return null_count;
  }
  return 0;
}

bool counts_as_empty(const Document& doc) {
  if (!doc.has_value()) return true;
  const NodeId root = doc.root();
  switch (doc.kind(root)) {
    case Kind::Null:
    case Kind::False: return true;
    // -0 is written 0 and counts as empty too.
    case Kind::Number: return doc.number(root) == 0 && !doc.has_number_source(root);
    case Kind::String: return doc.string(root).empty();
    default: return false;
  }
}

std::optional<JsonStats> compute_stats(const Document& doc) {
  if (counts_as_empty(doc)) return std::nullopt;
  JsonStats stats;
  Counter counter{stats, doc};
  const NodeId root = doc.root();
  counter.count(root, 0);
  struct Frame {
    NodeId node;
    std::uint32_t next;
    std::uint32_t end;
  };
  // The stack's height is the level of the children being visited.
  std::vector<Frame> stack;
  // A frame whose next equals end would only be popped, so empty containers get none.
  if (doc.size(root) > 0) stack.push_back({root, 0, doc.size(root)});
  while (!stack.empty()) {
    // top refers into stack and is used only before the push_back below, which may move the
    // vector's storage.
    Frame& top = stack.back();
    if (top.next == top.end) {
      stack.pop_back();
      continue;
    }
    // next++ moves the parent on before the child's own frame is pushed, so once the child's
    // subtree is done the parent resumes at its following child.
    const NodeId child = doc.child(top.node, top.next++);
    const auto level = static_cast<std::uint32_t>(stack.size());
    counter.count(child, level);
    if (const std::uint32_t size = doc.size(child); size > 0) stack.push_back({child, 0, size});
  }
  return stats;
}

const char* stats_type_name(StatsType type) {
  switch (type) {
    case StatsType::Object: return "object";
    case StatsType::Array: return "array";
    case StatsType::String: return "string";
    case StatsType::Number: return "number";
    case StatsType::Boolean: return "boolean";
    case StatsType::Null: return "null";
  }
  return "";
}

std::string average_depth_text(const JsonStats& stats) {
  if (stats.total_values == 0) return "0";
  // Hundredths of max_depth / total_values, rounded half up on the exact quotient.
  const unsigned __int128 hundredths =
      (static_cast<unsigned __int128>(stats.max_depth) * 200 + stats.total_values) / (2 * static_cast<unsigned __int128>(stats.total_values));
  // Adding total_values before dividing by twice it rounds half up: max_depth 1 over 8 values
  // gives (200 + 8) / 16 = 13, so "0.13"; 3 over 7 gives 607 / 14 = 43, so "0.43". 128 bits keep
  // the doubled 64-bit total from overflowing.
  const auto whole = static_cast<std::uint64_t>(hundredths / 100);
  const auto rest = static_cast<unsigned>(hundredths % 100);
  std::string out = std::to_string(whole);
  out += '.';
  // rest is below 100 and always prints two digits, so 5 hundredths reads ".05".
  out += static_cast<char>('0' + rest / 10);
  out += static_cast<char>('0' + rest % 10);
  return out;
}

Complexity structure_complexity(const JsonStats& stats) {
  if (stats.max_depth > 5) return Complexity::High;
  if (stats.max_depth > 2) return Complexity::Medium;
  return Complexity::Low;
}

}  // namespace quillon
