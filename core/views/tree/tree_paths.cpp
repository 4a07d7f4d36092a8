/*
 * Converts between PathStep trails and path text that starts with "$". Array elements read "[i]",
 * members with identifier-like names read ".key", and other members read "['key']" with each
 * apostrophe preceded by a backslash. Backslashes themselves are not escaped, so quoted text can
 * split in more than one way. resolve_path therefore tries readings against the document and
 * backtracks, while breadcrumb_steps splits text without a document. trail_to goes from a node id
 * down from the root, relying on ids following document order.
 */
#include "core/views/tree/tree_paths.h"

#include <algorithm>
#include <charconv>

namespace quillon {

namespace {

// Only ASCII letters and underscore, plus digits after the first character, qualify. Any other
// key, including an empty one, is written quoted.
bool is_identifier(std::string_view key) {
  if (key.empty()) return false;
  auto head = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (!head(key[0])) return false;
  return std::all_of(key.begin() + 1, key.end(), [&](char c) { return head(c) || (c >= '0' && c <= '9'); });
}

bool identifier_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (c >= '0' && c <= '9');
}

void append_index(std::string& out, std::uint32_t index) {
  char digits[16];
  auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
  out.append(digits, static_cast<std::size_t>(end - digits));
}

// The key inside "['" and "']": \' stands for an apostrophe, any other
// backslash for itself.
std::string unescape_quoted(std::string_view raw) {
  std::string key;
  key.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == '\'') {
      key += '\'';
      ++i;
    } else {
      key += raw[i];
    }
  }
  return key;
}

// "[digits]" at path[pos]: the index and the position after "]".
std::optional<std::pair<std::uint32_t, std::size_t>> read_index(std::string_view path, std::size_t pos) {
  // Example: "[12]" at pos gives index 12 and position pos + 4. Leading zeros are accepted, while
  // an empty digit run or a missing ']' fails.
  std::size_t end = pos + 1;
  while (end < path.size() && path[end] >= '0' && path[end] <= '9') ++end;
  if (end == pos + 1 || end >= path.size() || path[end] != ']') return std::nullopt;
  std::uint64_t value = 0;
  for (std::size_t i = pos + 1; i < end; ++i) {
    value = value * 10 + static_cast<std::uint64_t>(path[i] - '0');
    // Checked after each digit, so a long digit run fails before the 64-bit sum can overflow.
    if (value > 0xFFFFFFFFull) return std::nullopt;
  }
  return std::make_pair(static_cast<std::uint32_t>(value), end + 1);
}

// ".key" at path[pos]: the key's end.
std::size_t member_end(std::string_view path, std::size_t pos) {
  // Stops at the first character that cannot be in an identifier. Callers check that a step
  // boundary follows, so ".a-b" is not read as a member.
  std::size_t end = pos + 1;
  while (end < path.size() && identifier_char(path[end])) ++end;
  return end;
}

bool step_boundary(std::string_view path, std::size_t pos) {
  return pos == path.size() || path[pos] == '.' || path[pos] == '[';
}

// Returns the first member with that name, searched linearly. A non-object gives none.
std::optional<std::uint32_t> member_index(const Document& doc, NodeId object, std::string_view key) {
  if (doc.kind(object) != Kind::Object) return std::nullopt;
  for (std::uint32_t i = 0, n = doc.size(object); i < n; ++i)
    if (doc.key(object, i) == key) return i;
  return std::nullopt;
}

}  // namespace

NodeId step_target(const Document& doc, const PathStep& step) { return doc.child(step.container, step.index); }

void append_path_step(std::string& out, const Document& doc, const PathStep& step) {
  if (doc.kind(step.container) == Kind::Array) {
    out += '[';
    append_index(out, step.index);
    out += ']';
    return;
  }
  std::string_view key = doc.key(step.container, step.index);
  if (is_identifier(key)) {
    out += '.';
    out.append(key);
    return;
  }
  // Example: the key it's is written ['it\'s'], while a backslash in a key is written as it is.
  out += "['";
  for (char c : key) {
    if (c == '\'') out += '\\';
    out += c;
  }
  out += "']";
}

std::string path_text(const Document& doc, const std::vector<PathStep>& trail) {
  std::string out = "$";
  for (const PathStep& step : trail) append_path_step(out, doc, step);
  return out;
}

void append_key_name(std::string& out, const Document& doc, const PathStep& step) {
  // Arrays name a row by its index, objects by the raw key without quoting.
  if (doc.kind(step.container) == Kind::Array) append_index(out, step.index);
  else out.append(doc.key(step.container, step.index));
}

std::optional<std::vector<PathStep>> trail_to(const Document& doc, NodeId node) {
  if (!doc.has_value() || node >= doc.node_count()) return std::nullopt;
  std::vector<PathStep> trail;
  NodeId at = doc.root();
  while (at != node) {
    // The child holding `node` is the one with the greatest id not above it:
    // ids follow document order, so every later sibling starts after node's
    // whole branch. (Values dropped as duplicate names have ids but no parent.)
    if (!doc.is_container(at) || node < at) return std::nullopt;
    const std::uint32_t n = doc.size(at);
    std::optional<std::uint32_t> best;
    // Array children are found by binary search, which relies on element ids rising with the
    // index. Object members are scanned for the largest id not above node. Example: element ids 5,
    // 9, 14 and node 11 give lo 2, so element 1 (id 9) is entered.
    if (doc.kind(at) == Kind::Array) {
      std::uint32_t lo = 0, hi = n;  // first element with id > node
      while (lo < hi) {
        std::uint32_t mid = lo + (hi - lo) / 2;
        if (doc.child(at, mid) <= node) lo = mid + 1;
        else hi = mid;
      }
      if (lo > 0) best = lo - 1;
    } else {
      for (std::uint32_t i = 0; i < n; ++i) {
        NodeId c = doc.child(at, i);
        if (c <= node && (!best || c > doc.child(at, *best))) best = i;
      }
    }
    // No child has an id at or below node, so node is not inside this branch.
    if (!best) return std::nullopt;
    trail.push_back({at, *best});
    at = doc.child(at, *best);
  }
  // Each step goes one level down, so the trail's length is the node's level.
  return trail;
}

namespace {

// The first reading of the quoted step at path[pos] whose closing "']" is at
// or after `from`, names a member of `object` and ends on a step boundary:
// the member's index and the position of the closing apostrophe.
std::optional<std::pair<std::uint32_t, std::size_t>> quoted_reading(const Document& doc, NodeId object,
                                                                   std::string_view path, std::size_t pos,
                                                                   std::size_t from) {
  // Candidate closings are tried from the nearest "']" onward, and each must be followed by a step
  // boundary. Example: in ['a\']b'] the first "']" is followed by 'b' and is skipped; the second
  // gives the raw key a\']b, read as a']b.
  for (std::size_t close = from; (close = path.find("']", close)) != std::string_view::npos; ++close) {
    if (!step_boundary(path, close + 2)) continue;
    if (auto index = member_index(doc, object, unescape_quoted(path.substr(pos + 2, close - pos - 2))))
      return std::make_pair(*index, close);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<PathStep>> resolve_path(const Document& doc, std::string_view path) {
  // Only text starting with "$" resolves. "$" alone gives an empty trail, which is the root.
  if (!doc.has_value() || path.empty() || path[0] != '$') return std::nullopt;
  // A quoted step whose key may end in a backslash can read several ways;
  // each reading taken is remembered so that a dead end tries the next one.
  struct Choice {
    std::size_t pos;  // of the quoted step
    std::size_t close;
    std::size_t trail_size;
  };
  std::vector<Choice> choices;
  std::vector<PathStep> trail;
  std::size_t pos = 1;
  auto at = [&] { return trail.empty() ? doc.root() : step_target(doc, trail.back()); };
  // Each quoted step taken is pushed as a choice that records the trail size before it, so a later
  // failure can undo back to that point.
  auto take_quoted = [&](std::size_t step, std::size_t from) {
    auto reading = quoted_reading(doc, at(), path, step, from);
    if (!reading) return false;
    choices.push_back({step, reading->second, trail.size()});
    trail.push_back({at(), reading->first});
    pos = reading->second + 2;
    return true;
  };
  while (pos < path.size()) {
    bool ok = false;
    if (path[pos] == '.') {
      std::size_t end = member_end(path, pos);
      // A ".key" step needs a non-empty name that ends on a step boundary.
      auto index = end > pos + 1 && step_boundary(path, end)
                       ? member_index(doc, at(), path.substr(pos + 1, end - pos - 1))
                       : std::nullopt;
      if (index) {
        trail.push_back({at(), *index});
        pos = end;
        ok = true;
      }
    } else if (path.compare(pos, 2, "['") == 0) {
      // Quoted steps apply only to objects.
      ok = doc.kind(at()) == Kind::Object && take_quoted(pos, pos + 2);
    } else if (path[pos] == '[') {
      auto index = read_index(path, pos);
      // An index step applies only to arrays and must be below the array's size.
      if (index && doc.kind(at()) == Kind::Array && index->first < doc.size(at())) {
        trail.push_back({at(), index->first});
        pos = index->second;
        ok = true;
      }
    }
    // On a dead end, the latest quoted step and every step after it are undone, and the step is
    // retried from its next closing "']". A retry that fails pops the choice before it. With no
    // choices left, the path does not resolve.
    while (!ok) {
      if (choices.empty()) return std::nullopt;
      Choice last = choices.back();
      choices.pop_back();
      trail.resize(last.trail_size);
      ok = take_quoted(last.pos, last.close + 1);
    }
  }
  return trail;
}

std::vector<BreadcrumbStep> breadcrumb_steps(std::string_view path) {
  std::vector<BreadcrumbStep> steps;
  if (path.empty() || path[0] != '$') return steps;
  // Each step pairs a label with the path text up to and including that step. Parsing stops at the
  // first unreadable step and keeps the steps before it.
  steps.push_back({"$", "$"});
  std::size_t pos = 1;
  while (pos < path.size()) {
    std::string label;
    std::size_t next;
    if (path[pos] == '.') {
      next = member_end(path, pos);
      if (next == pos + 1) break;
      label = std::string(path.substr(pos + 1, next - pos - 1));
    } else if (path.compare(pos, 2, "['") == 0) {
      std::size_t close = std::string_view::npos;
      // Looks for the first "']" not preceded by an escaping backslash. If there is none, as when
      // a key ends in a backslash, the first "']" is taken instead.
      for (std::size_t i = pos + 2; i + 1 < path.size(); ++i) {
        if (path[i] == '\\' && path[i + 1] == '\'') {
          ++i;
        } else if (path[i] == '\'' && path[i + 1] == ']') {
          close = i;
          break;
        }
      }
      if (close == std::string_view::npos) close = path.find("']", pos + 2);
      if (close == std::string_view::npos) break;
      label = unescape_quoted(path.substr(pos + 2, close - pos - 2));
      next = close + 2;
    } else if (path[pos] == '[') {
      auto index = read_index(path, pos);
      if (!index) break;
      next = index->second;
      // An index keeps its brackets in the label. Example: $.a[3] gives the labels $, a and [3]
      // with the paths $, $.a and $.a[3].
      label = std::string(path.substr(pos, next - pos));
    } else {
      break;
    }
    steps.push_back({std::move(label), std::string(path.substr(0, next))});
    pos = next;
  }
  return steps;
}

}  // namespace quillon
