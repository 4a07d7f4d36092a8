// JSONPath evaluation over a Document with an explicit stack: a work item is
// "apply segment i to node n", and items are pushed in reverse so that they
// pop in Goessner's order. Depth of the input costs heap, never stack.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/document/member_names.h"
#include "core/query/jsonpath_program.h"

namespace quillon {

namespace {

struct Work {
  std::uint32_t segment;
  NodeId node;
  bool descended;  // for a .. segment: its children are queued already
};

void select_name(const Document& doc, NodeId n, std::string_view name, std::vector<NodeId>& out) {
  if (doc.kind(n) == Kind::Object) {
    if (auto found = doc.find(n, name)) out.push_back(*found);
  } else if (doc.kind(n) == Kind::Array) {
    // As in JavaScript, arr["2"] is arr[2].
    std::uint32_t index = 0;
    if (array_index(name, index) && index < doc.size(n)) out.push_back(doc.child(n, index));
  }
}

void select_index(const Document& doc, NodeId n, std::int64_t index, std::vector<NodeId>& out) {
  if (doc.kind(n) == Kind::Array) {
    std::int64_t size = doc.size(n);
    std::int64_t i = index < 0 ? index + size : index;  // negative indexes count from the end
    if (i >= 0 && i < size) out.push_back(doc.child(n, static_cast<std::uint32_t>(i)));
  } else if (doc.kind(n) == Kind::Object) {
    if (auto found = doc.find(n, std::to_string(index))) out.push_back(*found);
  }
}

// Positive steps as Goessner; a negative step walks backwards as in Python
// (Goessner's loop would never end there); a zero step selects nothing.
void select_slice(const Document& doc, NodeId n, const Selector& s, std::vector<NodeId>& out) {
  if (doc.kind(n) != Kind::Array) return;
  const std::int64_t len = doc.size(n);
  const std::int64_t step = s.has_step ? s.step : 1;
  if (step == 0) return;
  auto child = [&](std::int64_t i) { out.push_back(doc.child(n, static_cast<std::uint32_t>(i))); };
  if (step > 0) {
    auto norm = [&](std::int64_t x) { return x < 0 ? std::max<std::int64_t>(0, x + len) : std::min(len, x); };
    std::int64_t start = s.has_start ? norm(s.start) : 0;
    std::int64_t end = s.has_end ? norm(s.end) : len;
    for (std::int64_t i = start; i < end; i += step) {
      child(i);
      if (end - i <= step) break;  // no overflow near INT64_MAX
    }
    return;
  }
  auto norm = [&](std::int64_t x) { return x < 0 ? x + len : x; };
  std::int64_t start = s.has_start ? norm(s.start) : len - 1;
  std::int64_t end = s.has_end ? norm(s.end) : -1;
  std::int64_t upper = std::min(std::max<std::int64_t>(start, -1), len - 1);
  std::int64_t lower = std::min(std::max<std::int64_t>(end, -1), len - 1);
  for (std::int64_t i = upper; i > lower; i += step) {
    child(i);
    if (i - lower <= -step) break;
  }
}

void select(const JsonPathProgram& program, const Selector& s, const Document& doc, NodeId n,
            std::vector<NodeId>& out) {
  switch (s.kind) {
    case SelectorKind::Name: select_name(doc, n, s.name, out); break;
    case SelectorKind::Index: select_index(doc, n, s.index, out); break;
    case SelectorKind::Wildcard:
      if (doc.is_container(n))
        for (std::uint32_t i = 0, size = doc.size(n); i < size; ++i) out.push_back(doc.child(n, i));
      break;
    case SelectorKind::Slice: select_slice(doc, n, s, out); break;
    case SelectorKind::Filter:
      if (doc.is_container(n))
        for (std::uint32_t i = 0, size = doc.size(n); i < size; ++i) {
          NodeId c = doc.child(n, i);
          if (script_truthy(evaluate_script(program, s.expr, doc, c))) out.push_back(c);
        }
      break;
    case SelectorKind::Script: {
      if (!doc.is_container(n)) break;
      ScriptValue key = evaluate_script(program, s.expr, doc, n);
      if (key.type == ScriptValue::Type::Number && std::isfinite(key.number) &&
          key.number == std::trunc(key.number) && std::fabs(key.number) < 9e15) {
        select_index(doc, n, static_cast<std::int64_t>(key.number), out);
      } else if (key.type != ScriptValue::Type::Undefined) {
        select_name(doc, n, script_string(key), out);
      }
      break;
    }
  }
}

std::string too_many_matches(std::size_t limit) {
  std::string count = std::to_string(limit);
  for (int i = static_cast<int>(count.size()) - 3; i > 0; i -= 3) count.insert(static_cast<std::size_t>(i), ",");
  return std::string(kResultTooLarge) + ": more than " + count + " matches";
}

}  // namespace

Result<std::vector<NodeId>> evaluate_jsonpath(const JsonPath& path, const Document& doc,
                                              const JsonPathLimits& limits) {
  using R = Result<std::vector<NodeId>>;
  std::vector<NodeId> matches;
  if (!doc.has_value()) return R::success(std::move(matches));
  const JsonPathProgram& program = path.program();
  const auto segment_count = static_cast<std::uint32_t>(program.segments.size());
  std::vector<Work> stack{{0, doc.root(), false}};
  std::vector<NodeId> picked;
  // Chained descents (say $..*..*[?(@.x)]) can do work quadratic in the depth
  // of the input without a single match; this bound keeps such a query from
  // occupying a worker for hours.
  std::uint64_t budget = limits.max_steps;
  while (!stack.empty()) {
    if (budget-- == 0) return R::failure(std::string(kResultTooLarge) + ": the query visits too many values");
    Work w = stack.back();
    stack.pop_back();
    if (w.segment == segment_count) {
      if (matches.size() >= limits.max_matches) return R::failure(too_many_matches(limits.max_matches));
      matches.push_back(w.node);
      continue;
    }
    const Segment& segment = program.segments[w.segment];
    if (segment.descendant && !w.descended) {
      // The selectors apply here first, then at every container below.
      for (std::uint32_t i = doc.size(w.node); i-- > 0;) {
        NodeId c = doc.child(w.node, i);
        if (doc.is_container(c)) stack.push_back({w.segment, c, false});
      }
      stack.push_back({w.segment, w.node, true});
      continue;
    }
    picked.clear();
    for (const auto& selector : segment.selectors) select(program, selector, doc, w.node, picked);
    for (auto it = picked.rbegin(); it != picked.rend(); ++it) stack.push_back({w.segment + 1, *it, false});
  }
  return R::success(std::move(matches));
}

}  // namespace quillon
