/*
 * Compares two JSON values depth-first without recursion. DiffWalk keeps a stack of Frames, one
 * for each pair of arrays or objects being walked. Each step advances the top frame by one element
 * or member, either recording an entry or calling visit on a child pair, which may push a new
 * frame. All frames share one path string: each step cuts it back to the length saved in its frame
 * before appending the child's segment. run stops once limit entries exist, and values_equal
 * relies on this with a limit of 1.
 */
#include "core/tools/diff/diff.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_map>

#include "core/common/decimal.h"

namespace quillon {

namespace {

bool is_scalar(Kind kind) { return kind != Kind::Array && kind != Kind::Object; }

bool scalars_equal(const Document& left, NodeId l, const Document& right, NodeId r) {
  Kind kind = left.kind(l);
  if (kind != right.kind(r)) return false;
  switch (kind) {
    case Kind::Number:
      return numbers_equal(left.number(l), left.number_source(l), right.number(r), right.number_source(r));
    case Kind::String:
      return left.string(l) == right.string(r);
    default:
      return true;  // null, true, false
  }
}

// Member lookup by name. Objects usually list shared keys in the same order,
// so the member at the same position is tried first; large objects get a hash
// index the first time a name is missed there.
using MemberIndex = std::unordered_map<std::string_view, std::uint32_t>;
constexpr std::uint32_t kIndexThreshold = 16;

// Returns the member's position in `object`. The index lives in the caller's Frame, so it is built
// at most once per object in a walk and reused for every later lookup; its string_view keys point
// into `doc`. emplace keeps the first position of a repeated key.
std::optional<std::uint32_t> find_member(const Document& doc, NodeId object, std::uint32_t hint,
                                         std::string_view name, std::unique_ptr<MemberIndex>& index) {
  const std::uint32_t size = doc.size(object);
  if (hint < size && doc.key(object, hint) == name) return hint;
  if (size <= kIndexThreshold) {
    for (std::uint32_t i = 0; i < size; ++i)
      if (doc.key(object, i) == name) return i;
    return std::nullopt;
  }
  if (!index) {
    index = std::make_unique<MemberIndex>();
    index->reserve(size);
    for (std::uint32_t i = 0; i < size; ++i) index->emplace(doc.key(object, i), i);
  }
  auto it = index->find(name);
  if (it == index->end()) return std::nullopt;
  return it->second;
}

struct Frame {
  NodeId left;
  NodeId right;
  bool object;
  bool right_phase = false;  // objects: now walking the keys only the right side has
  std::uint32_t next = 0;
  // Length of path_ when the frame was pushed, that is, the path of this container; each step
  // truncates back to it.
  std::size_t path_length;
  std::unique_ptr<MemberIndex> left_index;
  std::unique_ptr<MemberIndex> right_index;
};

class DiffWalk {
 public:
  DiffWalk(const Document& left, const Document& right, std::size_t limit)
      : left_(left), right_(right), limit_(limit) {}

  std::vector<DiffEntry> run(NodeId l, NodeId r) {
    // With no room for any entry the walk is skipped. Otherwise entries_ never exceeds limit_,
    // because visit and each step add at most one entry and the loop checks the count between
    // steps.
    if (limit_ == 0) return {};
    visit(l, r);
    while (!stack_.empty() && entries_.size() < limit_) step();
    return std::move(entries_);
  }

 private:
  void add(DiffType type, NodeId l, NodeId r) { entries_.push_back(DiffEntry{path_, type, l, r}); }

  // Compares one pair at the current path: entries for scalars, kind changes
  // and nulls at once, a frame for two arrays or two objects.
  void visit(NodeId l, NodeId r) {
    Kind kl = left_.kind(l), kr = right_.kind(r);
    // A null on only one side is an addition or a removal, not a modification; 0 stands for the
    // absent node.
    if (kl == Kind::Null && kr == Kind::Null) return;
    if (kl == Kind::Null) return add(DiffType::Added, 0, r);
    if (kr == Kind::Null) return add(DiffType::Removed, l, 0);
    // A scalar against a container falls through to scalars_equal, whose kind check reports it as
    // Modified.
    if (is_scalar(kl) || is_scalar(kr)) {
      if (!scalars_equal(left_, l, right_, r)) add(DiffType::Modified, l, r);
      return;
    }
    if (kl != kr) return add(DiffType::Modified, l, r);
    stack_.push_back(Frame{l, r, kl == Kind::Object, false, 0, path_.size(), nullptr, nullptr});
  }

  void append_index(std::uint32_t i) {
    path_ += '[';
    path_ += std::to_string(i);
    path_ += ']';
  }

  void append_key(std::string_view key) {
    // No dot at the root, so a root member reads a rather than .a; indices never take a dot, which
    // gives users[0].name and [2].
    if (!path_.empty()) path_ += '.';
    path_ += key;
  }

  void step() {
    Frame& f = stack_.back();
    path_.resize(f.path_length);
    const NodeId l = f.left, r = f.right;
    if (!f.object) {
      const std::uint32_t ls = left_.size(l), rs = right_.size(r);
      // Left [1,2] against right [1] yields one entry: [1] removed.
      if (f.next >= std::max(ls, rs)) return stack_.pop_back();
      const std::uint32_t i = f.next++;
      append_index(i);
      if (i >= ls) return add(DiffType::Added, 0, right_.child(r, i));
      if (i >= rs) return add(DiffType::Removed, left_.child(l, i), 0);
      return visit(left_.child(l, i), right_.child(r, i));  // may reallocate the stack
    }
    // Objects take two passes. The first walks the left keys and looks each up on the right; the
    // second walks the right keys and skips any the left has, so a shared key is compared only
    // once. Left {a:1,b:2} against right {b:3,c:4} yields a removed, b modified, c added.
    if (!f.right_phase) {
      if (f.next >= left_.size(l)) {
        f.right_phase = true;
        f.next = 0;
        // Switching phase is a step of its own; the next call starts the right pass.
        return;
      }
      const std::uint32_t i = f.next++;
      std::string_view key = left_.key(l, i);
      auto j = find_member(right_, r, i, key, f.right_index);
      append_key(key);
      if (!j) return add(DiffType::Removed, left_.child(l, i), 0);
      return visit(left_.child(l, i), right_.child(r, *j));
    }
    if (f.next >= right_.size(r)) return stack_.pop_back();
    const std::uint32_t i = f.next++;
    std::string_view key = right_.key(r, i);
    if (find_member(left_, l, i, key, f.left_index)) return;
    append_key(key);
    add(DiffType::Added, 0, right_.child(r, i));
  }

  const Document& left_;
  const Document& right_;
  const std::size_t limit_;
  std::string path_;
  std::vector<Frame> stack_;
  std::vector<DiffEntry> entries_;
};

}  // namespace

std::string_view diff_type_name(DiffType type) {
  switch (type) {
    case DiffType::Added: return "added";
    case DiffType::Removed: return "removed";
    case DiffType::Modified: return "modified";
  }
  // Reached only for a value outside the enumerators.
  return "modified";
}

std::vector<DiffEntry> diff_values(const Document& left, NodeId left_node, const Document& right,
                                   NodeId right_node, std::size_t limit) {
  return DiffWalk(left, right, limit).run(left_node, right_node);
}

std::vector<DiffEntry> diff_values(const Document& left, const Document& right) {
  return diff_values(left, left.root(), right, right.root());
}

// The walk yields nothing exactly when the two values are equal, so equality
// is a walk that stops at the first entry.
bool values_equal(const Document& left, NodeId left_node, const Document& right, NodeId right_node) {
  return diff_values(left, left_node, right, right_node, 1).empty();
}

DiffCounts count_diff_types(const std::vector<DiffEntry>& entries) {
  DiffCounts counts;
  for (const auto& e : entries) {
    if (e.type == DiffType::Added) ++counts.added;
    else if (e.type == DiffType::Removed) ++counts.removed;
    else ++counts.modified;
  }
  return counts;
}

std::string diff_summary_text(std::size_t entries) {
  if (entries == 0) return "No differences";
  return std::to_string(entries) + (entries == 1 ? " difference found" : " differences found");
}

}  // namespace quillon
