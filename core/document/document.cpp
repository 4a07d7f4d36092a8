#include "core/document/document.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/common/memory.h"
#include "core/document/member_names.h"
#include "core/document/number.h"
#include "core/document/number_text.h"

namespace quillon {

// ---- Document ----------------------------------------------------------------

CompactDecimal Document::decimal_of(const Node& node) {
  return {(node.flags & kNegative) != 0, (static_cast<std::uint64_t>(node.b) << 32) | node.a, node.exponent};
}

double Document::kept_number(const Node& node) const {
  if (node.flags & kDecimal) return compact_decimal_value(decimal_of(node));
  double value;
  std::memcpy(&value, arena_.data() + node.a, sizeof value);
  return value;
}

bool Document::decimal_is_kept(const Node& node) const {
  return (node.flags & kDecimal) && !compact_decimal_is_exact(decimal_of(node));
}

std::string Document::number_source(NodeId n) const {
  if (!has_number_source(n)) return {};
  const Node& node = nodes_[n];
  if (node.flags & kHasSource) return std::string(arena_.data() + node.a + sizeof(double), node.b);
  char text[kMaxNumberText];
  return std::string(text, write_number(text, n));
}

std::size_t Document::number_room(NodeId n) const {
  const Node& node = nodes_[n];
  return node.flags & kHasSource ? node.b : kMaxNumberText;
}

char* Document::write_number(char* out, NodeId n) const {
  const Node& node = nodes_[n];
  if (node.flags & kHasSource) {
    std::memcpy(out, arena_.data() + node.a + sizeof(double), node.b);
    return out + node.b;
  }
  if (node.flags & kDecimal) return write_compact_decimal(out, decimal_of(node));
  return write_number_text(out, number(n));
}

std::optional<NodeId> Document::find(NodeId object, std::string_view name) const {
  if (kind(object) != Kind::Object) return std::nullopt;
  const Node& node = nodes_[object];
  std::string_view arena = view_of(arena_);
  for (std::uint32_t i = 0; i < node.b; ++i) {
    const Member& m = members_[node.a + i];
    const KeyRef& k = keys_[m.key];
    if (k.length == name.size() && arena.substr(k.offset, k.length) == name) return m.value;
  }
  return std::nullopt;
}

std::size_t Document::memory_bytes() const {
  return sizeof(Document) + nodes_.held_bytes() + children_.held_bytes() + members_.held_bytes() +
         keys_.held_bytes() + arena_.held_bytes();
}

// ---- DocumentBuilder -----------------------------------------------------------

namespace {

// Whether n bytes at a and b are equal, for member names: short, so word
// loads inline beat a call to memcmp.
inline bool same_bytes(const char* a, const char* b, std::size_t n) {
  if (n >= 8) {
    std::uint64_t x, y;
    for (std::size_t i = 0; i + 8 <= n; i += 8) {
      std::memcpy(&x, a + i, 8);
      std::memcpy(&y, b + i, 8);
      if (x != y) return false;
    }
    std::memcpy(&x, a + n - 8, 8);  // the last eight, overlapping
    std::memcpy(&y, b + n - 8, 8);
    return x == y;
  }
  if (n >= 4) {
    std::uint32_t x, y, u, v;
    std::memcpy(&x, a, 4);
    std::memcpy(&y, b, 4);
    std::memcpy(&u, a + n - 4, 4);
    std::memcpy(&v, b + n - 4, 4);
    return x == y && u == v;
  }
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

}  // namespace

struct DocumentBuilder::State {
  struct Frame {
    NodeId node;
    std::uint32_t first_pending;  // index into pending of the container's first child
    std::uint32_t key;  // the member name the container is the value of
  };
  Document doc;
  std::vector<Frame> stack;
  // Children of every open container, innermost last. For arrays only `value`
  // counts; for objects the member name as well.
  PodArray<Document::Member> pending;
  std::uint32_t key = 0;
  bool has_root = false;

  // Open-addressing table from name to key id (id + 1 in a slot, 0 empty).
  // Past kMaxInterned distinct names new names are simply appended, which
  // bounds the table on objects that use every name once.
  static constexpr std::size_t kMaxInterned = 1u << 20;
  std::vector<std::uint32_t> slots = std::vector<std::uint32_t>(1024, 0);
  std::size_t interned = 0;
  // While every name is interned, equal names have equal key ids.
  bool names_unique = true;
  // Per key id: its array index value, or kNotIndex.
  static constexpr std::uint32_t kNotIndex = 0xFFFFFFFFu;  // above the largest index, 4294967294
  std::vector<std::uint32_t> key_index;
  // Per key id: the object (by closing serial) it was last seen in, and where.
  std::vector<std::uint32_t> seen_in;
  std::vector<std::uint32_t> seen_at;
  std::uint32_t serial = 0;
  std::vector<std::uint8_t> dropped_scratch;

  static std::uint64_t hash(std::string_view s) { return name_hash(s); }

  std::string_view key_text(std::uint32_t id) const {
    const auto& k = doc.keys_[id];
    return std::string_view(doc.arena_.data() + k.offset, k.length);
  }

  std::uint32_t new_key(std::string_view name) {
    auto offset = append_arena(name);
    std::uint32_t index = kNotIndex;
    if (!array_index(name, index)) index = kNotIndex;
    key_index.push_back(index);
    bool plain = true;
    for (char c : name) plain &= c >= 0x20 && c <= 0x7E && c != '"' && c != '\\';
    key_plain.push_back(plain);
    doc.keys_.push_back({offset, static_cast<std::uint32_t>(name.size())});
    return static_cast<std::uint32_t>(doc.keys_.size() - 1);
  }

  std::uint32_t intern(std::string_view name) {
    std::size_t mask = slots.size() - 1;
    std::size_t i = hash(name) & mask;
    while (slots[i]) {
      const auto& k = doc.keys_[slots[i] - 1];
      if (k.length == name.size() && same_bytes(doc.arena_.data() + k.offset, name.data(), name.size()))
        return slots[i] - 1;
      i = (i + 1) & mask;
    }
    if (interned >= kMaxInterned) {
      names_unique = false;
      return new_key(name);
    }
    std::uint32_t id = new_key(name);
    slots[i] = id + 1;
    if (++interned * 2 > slots.size()) grow();
    return id;
  }

  void grow() {
    std::vector<std::uint32_t> old(slots.size() * 2, 0);
    old.swap(slots);
    std::size_t mask = slots.size() - 1;
    for (std::uint32_t entry : old) {
      if (!entry) continue;
      std::size_t i = hash(key_text(entry - 1)) & mask;
      while (slots[i]) i = (i + 1) & mask;
      slots[i] = entry;
    }
  }

  // Objects of one shape repeat (rows of a table, items of a feed): the name
  // that followed a name last time is tried before the table. Indexed by the
  // previous member's key id + 1 (0: the first member); holds a key id + 1.
  std::vector<std::uint32_t> follows;
  // Per key id: printable ASCII without quote or backslash, so that the
  // name's text in a document is the name itself.
  std::vector<std::uint8_t> key_plain;

  // Where in `follows` the open object's next member looks (an object is open).
  std::uint32_t follows_slot() const {
    const Frame& frame = stack.back();
    return pending.size() > frame.first_pending ? pending.back().key + 1 : 0;
  }
  // The member name that followed the previous member's name last time, as
  // a key id + 1 (0: none).
  std::uint32_t guess_key() const {
    const std::uint32_t after = follows_slot();
    return after < follows.size() ? follows[after] : 0;
  }

  std::uint32_t next_key(std::string_view name) {
    if (stack.empty()) return intern(name);  // a producer's mistake; the name goes nowhere
    const std::uint32_t after = follows_slot();
    if (after < follows.size()) {
      if (const std::uint32_t guess = follows[after]) {
        const auto& k = doc.keys_[guess - 1];
        if (k.length == name.size() && same_bytes(doc.arena_.data() + k.offset, name.data(), name.size()))
          return guess - 1;
      }
    } else {
      follows.resize(std::max<std::size_t>(after + 1, doc.keys_.size() + 1) * 2, 0);
    }
    const std::uint32_t id = intern(name);
    follows[after] = id + 1;
    return id;
  }

  // Scratch for reordering objects, kept between objects to avoid allocating.
  std::vector<std::uint32_t> order;
  std::vector<std::uint32_t> indices;

  std::uint32_t append_arena(std::string_view text) {
    auto offset = static_cast<std::uint32_t>(doc.arena_.size());
    doc.arena_.append(text.data(), text.size());
    return offset;
  }

  NodeId new_node(Kind kind, std::uint32_t a = 0, std::uint32_t b = 0) {
    auto id = static_cast<NodeId>(doc.nodes_.size());
    doc.nodes_.push_back(Document::Node{kind, 0, 0, a, b});
    return id;
  }

  void add_compact(const CompactDecimal& decimal) {
    NodeId id = new_node(Kind::Number, static_cast<std::uint32_t>(decimal.digits),
                         static_cast<std::uint32_t>(decimal.digits >> 32));
    auto& node = doc.nodes_[id];
    node.flags = Document::kDecimal | (decimal.negative ? Document::kNegative : 0);
    node.exponent = static_cast<std::int16_t>(decimal.exponent);
    attach(id);
  }

  void add_number(double value, std::string_view source) {
    if (source.empty()) {
      std::uint64_t bits;
      std::memcpy(&bits, &value, sizeof bits);
      attach(new_node(Kind::Number, static_cast<std::uint32_t>(bits), static_cast<std::uint32_t>(bits >> 32)));
      return;
    }
    CompactDecimal compact;
    if (compact_decimal_of(source, compact)) return add_compact(compact);
    // The double, then the text: number() and number_source() read both
    // from the node's one offset.
    auto offset = static_cast<std::uint32_t>(doc.arena_.size());
    char* out = doc.arena_.extend(sizeof value + source.size());
    std::memcpy(out, &value, sizeof value);
    std::memcpy(out + sizeof value, source.data(), source.size());
    NodeId id = new_node(Kind::Number, offset, static_cast<std::uint32_t>(source.size()));
    doc.nodes_[id].flags |= Document::kHasSource;
    attach(id);
  }

  void attach(NodeId node) {
    if (stack.empty()) {
      has_root = true;
      return;
    }
    pending.push_back(Document::Member{key, node});
    key = 0;
  }

  // Starting a value after the root is complete is a producer's mistake; the
  // first root wins and later values are left unattached.
  bool accepting() const { return !(stack.empty() && has_root); }

  // The node is created when the container opens, so that ids follow document
  // order (the root is 0); it joins its parent when it closes.
  void open(Kind kind) {
    NodeId id = new_node(kind);
    stack.push_back({id, static_cast<std::uint32_t>(pending.size()), key});
    key = 0;
  }

  void close_array() {
    Frame frame = stack.back();
    stack.pop_back();
    auto& node = doc.nodes_[frame.node];
    node.a = static_cast<std::uint32_t>(doc.children_.size());
    node.b = static_cast<std::uint32_t>(pending.size() - frame.first_pending);
    const std::size_t count = pending.size() - frame.first_pending;
    NodeId* out = doc.children_.extend(count);
    const Document::Member* in = pending.data() + frame.first_pending;
    for (std::size_t i = 0; i < count; ++i) out[i] = in[i].value;
    pending.truncate(frame.first_pending);
    key = frame.key;
    attach(frame.node);
  }

  std::string_view name_of(const Document::Member& m) const { return key_text(m.key); }
  bool same_name(const Document::Member& x, const Document::Member& y) const {
    return x.key == y.key || name_of(x) == name_of(y);
  }

  // The object's members are in place from `offset`: it joins its parent.
  void finish_object(const Frame& frame, std::uint32_t offset) {
    auto& node = doc.nodes_[frame.node];
    node.a = offset;
    node.b = static_cast<std::uint32_t>(doc.members_.size() - offset);
    pending.truncate(frame.first_pending);
    key = frame.key;
    attach(frame.node);
  }

  void close_object() {
    if (!names_unique) return close_object_by_names();
    Frame frame = stack.back();
    stack.pop_back();
    const std::size_t first = frame.first_pending;
    const std::size_t count = pending.size() - first;
    auto* members = pending.data() + first;

    // Duplicates: a later occurrence moves its value into the first one and is
    // dropped. Key ids identify names, so one pass with a per-key stamp finds
    // them.
    if (seen_in.size() < doc.keys_.size()) {
      seen_in.resize(doc.keys_.size() * 2, 0);
      seen_at.resize(doc.keys_.size() * 2, 0);
    }
    if (++serial == 0) {
      std::fill(seen_in.begin(), seen_in.end(), 0);
      serial = 1;
    }
    std::uint8_t* dropped = nullptr;
    bool any_index = false;
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint32_t k = members[i].key;
      if (seen_in[k] == serial) {
        if (!dropped) {
          dropped_scratch.assign(count, 0);
          dropped = dropped_scratch.data();
        }
        members[seen_at[k]].value = members[i].value;
        dropped[i] = 1;
      } else {
        seen_in[k] = serial;
        seen_at[k] = i;
        any_index |= key_index[k] != kNotIndex;
      }
    }

    auto& members_out = doc.members_;
    members_out.room_for(count);
    const auto offset = static_cast<std::uint32_t>(members_out.size());
    if (!any_index) {
      for (std::size_t i = 0; i < count; ++i)
        if (!dropped || !dropped[i]) members_out.push_back(members[i]);
    } else {
      // Array-index names go first, by numeric value.
      std::vector<std::pair<std::uint32_t, std::uint32_t>> keyed;
      for (std::uint32_t i = 0; i < count; ++i)
        if ((!dropped || !dropped[i]) && key_index[members[i].key] != kNotIndex)
          keyed.emplace_back(key_index[members[i].key], i);
      std::sort(keyed.begin(), keyed.end());
      for (auto& [value, i] : keyed) members_out.push_back(members[i]);
      for (std::size_t i = 0; i < count; ++i)
        if ((!dropped || !dropped[i]) && key_index[members[i].key] == kNotIndex) members_out.push_back(members[i]);
    }

    finish_object(frame, offset);
  }

  // After more distinct names than the table holds, one name can have several
  // key ids: compare the names themselves.
  void close_object_by_names() {
    Frame frame = stack.back();
    stack.pop_back();
    const std::size_t first = frame.first_pending;
    const std::size_t count = pending.size() - first;
    auto* members = pending.data() + first;

    // Duplicates: a later occurrence moves its value into the first one and is
    // dropped. Small objects compare pairwise; larger ones sort names.
    std::vector<bool> dropped;
    bool any_dropped = false;
    if (count > 1) {
      if (count <= 12) {
        for (std::size_t i = 1; i < count; ++i) {
          for (std::size_t j = 0; j < i; ++j) {
            if ((dropped.empty() || !dropped[j]) && same_name(members[j], members[i])) {
              if (dropped.empty()) dropped.assign(count, false);
              members[j].value = members[i].value;
              dropped[i] = true;
              any_dropped = true;
              break;
            }
          }
        }
      } else {
        order.resize(count);
        for (std::uint32_t i = 0; i < count; ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](std::uint32_t x, std::uint32_t y) {
          return name_of(members[x]) < name_of(members[y]);
        });
        for (std::size_t k = 1; k < count; ++k) {
          // Within a run of equal names the first in `order` is the first occurrence.
          std::size_t run = k;
          while (run < count && same_name(members[order[run]], members[order[k - 1]])) ++run;
          if (run > k) {
            if (dropped.empty()) dropped.assign(count, false);
            members[order[k - 1]].value = members[order[run - 1]].value;
            for (std::size_t r = k; r < run; ++r) dropped[order[r]] = true;
            any_dropped = true;
            k = run;
          }
        }
      }
    }

    // Array-index names go first, by numeric value.
    indices.clear();
    std::uint32_t index = 0;
    for (std::uint32_t i = 0; i < count; ++i)
      if ((!any_dropped || !dropped[i]) && array_index(name_of(members[i]), index)) indices.push_back(i);

    auto& members_out = doc.members_;
    members_out.room_for(count);
    const auto offset = static_cast<std::uint32_t>(members_out.size());
    if (!indices.empty()) {
      std::vector<std::pair<std::uint32_t, std::uint32_t>> keyed;
      keyed.reserve(indices.size());
      for (auto i : indices) {
        array_index(name_of(members[i]), index);
        keyed.emplace_back(index, i);
      }
      std::sort(keyed.begin(), keyed.end());
      for (auto& [value, i] : keyed) {
        members_out.push_back(members[i]);
        if (dropped.empty()) dropped.assign(count, false);
        dropped[i] = true;
      }
      any_dropped = true;
    }
    for (std::size_t i = 0; i < count; ++i)
      if (!any_dropped || !dropped[i]) members_out.push_back(members[i]);

    finish_object(frame, offset);
  }
};

DocumentBuilder::DocumentBuilder() : state_(new State) {}
DocumentBuilder::~DocumentBuilder() { delete state_; }

void DocumentBuilder::reserve_for_text(std::size_t text_bytes) {
  // Rough upper ratios for texts of many values: a value takes at least two
  // bytes of text, usually many more. Room never written costs nothing, and
  // from 128 KB an array starts in a mapping of its own, where regrowth
  // moves no bytes and faults in no copy.
  auto& doc = state_->doc;
  doc.nodes_.room_for(text_bytes / 16 + 1);
  doc.children_.room_for(text_bytes / 16);
  doc.members_.room_for(text_bytes / 32);
  doc.arena_.room_for(text_bytes / 2 + 16);
}

void DocumentBuilder::null_value() {
  if (!state_->accepting()) return;
  state_->attach(state_->new_node(Kind::Null));
}

void DocumentBuilder::boolean(bool value) {
  if (!state_->accepting()) return;
  state_->attach(state_->new_node(value ? Kind::True : Kind::False));
}

void DocumentBuilder::number(double value, std::string_view source) {
  if (!state_->accepting()) return;
  bool keep = !source.empty() && is_json_number(source) && !number_text_is_exact(value, source);
  if (!std::isfinite(value)) {
    if (!keep) {
      null_value();
      return;
    }
    value = json_number_value(source);
  }
  state_->add_number(value, keep ? source : std::string_view{});
}

void DocumentBuilder::number_kept(double value, std::string_view kept_source) {
  if (!state_->accepting()) return;
  state_->add_number(value, kept_source);
}

void DocumentBuilder::number_compact(const CompactDecimal& decimal) {
  if (!state_->accepting()) return;
  state_->add_compact(decimal);
}

void DocumentBuilder::string(std::string_view wtf8) {
  if (!state_->accepting()) return;
  auto offset = state_->append_arena(wtf8);
  state_->attach(state_->new_node(Kind::String, offset, static_cast<std::uint32_t>(wtf8.size())));
}

void DocumentBuilder::begin_array() {
  if (!state_->accepting()) return;
  state_->open(Kind::Array);
}

void DocumentBuilder::end_array() {
  auto& s = *state_;
  if (s.stack.empty() || s.doc.nodes_[s.stack.back().node].kind != Kind::Array) return;
  s.close_array();
}

void DocumentBuilder::begin_object() {
  if (!state_->accepting()) return;
  state_->open(Kind::Object);
}

void DocumentBuilder::key(std::string_view wtf8) { state_->key = state_->next_key(wtf8); }

bool DocumentBuilder::likely_key(const char* text, std::size_t available, std::size_t& length) {
  auto& s = *state_;
  if (s.stack.empty()) return false;
  const std::uint32_t guess = s.guess_key();
  if (!guess || !s.key_plain[guess - 1]) return false;
  const auto& k = s.doc.keys_[guess - 1];
  if (k.length >= available || text[k.length] != '"' ||
      !same_bytes(text, s.doc.arena_.data() + k.offset, k.length))
    return false;
  s.key = guess - 1;
  length = k.length;
  return true;
}

void DocumentBuilder::end_object() {
  auto& s = *state_;
  if (s.stack.empty() || s.doc.nodes_[s.stack.back().node].kind != Kind::Object) return;
  s.close_object();
}

Document DocumentBuilder::finish() {
  auto& s = *state_;
  while (!s.stack.empty()) {
    if (s.doc.nodes_[s.stack.back().node].kind == Kind::Array) s.close_array();
    else s.close_object();
  }
  if (!s.has_root) {
    s.doc = Document{};
  }
  s.doc.children_.shrink_to_fit();
  s.doc.members_.shrink_to_fit();
  s.doc.keys_.shrink_to_fit();
  s.doc.nodes_.shrink_to_fit();
  s.doc.arena_.shrink_to_fit();
  Document out = std::move(s.doc);
  delete state_;
  state_ = new State;
  return out;
}

}  // namespace quillon
