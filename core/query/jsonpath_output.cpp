// The query panel's JSONPath output: all matches as one indented array.
// Matches may overlap ($..* repeats every value inside each of its ancestors),
// so the output can be thousands of times the input. Its exact size is worked
// out first, from per-node sizes shared between overlapping matches, and a
// result over the cap is refused without being written.
#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/document/write.h"
#include "core/query/jsonpath.h"

namespace quillon {

namespace {

constexpr std::uint64_t kSaturated = std::uint64_t{1} << 62;

std::uint64_t sat_add(std::uint64_t a, std::uint64_t b) { return std::min(kSaturated, a + b); }
std::uint64_t sat_mul(std::uint64_t a, std::uint64_t b) {
  if (a != 0 && b > kSaturated / a) return kSaturated;
  return std::min(kSaturated, a * b);
}

// Size in bytes and in lines of each node written indented at level 0; at
// level L every line after the first gains 2·L spaces.
// Only containers are remembered (scalars are cheap to measure again), and
// only those inside matches, so a small query over a big document stays small.
class IndentedSizes {
 public:
  explicit IndentedSizes(const Document& doc) : doc_(doc) {}

  std::uint64_t at_level(NodeId n, std::uint64_t level) {
    Size s = measure(n);
    return sat_add(s.bytes, sat_mul(2 * level, s.lines - 1));
  }

 private:
  struct Size {
    std::uint64_t bytes;
    std::uint64_t lines;
  };

  Size measure(NodeId n) {
    if (!doc_.is_container(n) || doc_.size(n) == 0) {
      scratch_.clear();
      append_json(scratch_, doc_, n, Layout::Compact);
      return {scratch_.size(), 1};
    }
    compute(n);
    return known_.at(n);
  }

  void compute(NodeId root) {
    if (known_.count(root)) return;
    std::vector<std::pair<NodeId, bool>> stack{{root, false}};
    while (!stack.empty()) {
      auto [n, children_done] = stack.back();
      stack.pop_back();
      if (known_.count(n)) continue;
      const std::uint32_t size = doc_.size(n);
      if (!children_done) {
        stack.push_back({n, true});
        for (std::uint32_t i = 0; i < size; ++i) {
          NodeId c = doc_.child(n, i);
          if (doc_.is_container(c) && doc_.size(c) > 0 && !known_.count(c)) stack.push_back({c, false});
        }
        continue;
      }
      // "[" then per child: newline, two spaces, the child one level deeper;
      // commas between; newline and "]".
      std::uint64_t bytes = 3 + (size - 1);
      std::uint64_t lines = 2;
      const bool object = doc_.kind(n) == Kind::Object;
      for (std::uint32_t i = 0; i < size; ++i) {
        Size c = measure(doc_.child(n, i));
        bytes = sat_add(bytes, 3 + c.bytes + sat_mul(2, c.lines - 1));
        if (object) {
          scratch_.clear();
          append_json_string(scratch_, doc_.key(n, i));
          bytes = sat_add(bytes, scratch_.size() + 2);
        }
        lines = sat_add(lines, c.lines);
      }
      known_.emplace(n, Size{bytes, lines});
    }
  }

  const Document& doc_;
  std::unordered_map<NodeId, Size> known_;
  std::string scratch_;
};

std::string megabytes(std::size_t bytes) {
  return std::to_string(bytes >> 20) + " MB";
}

}  // namespace

Result<std::string> jsonpath_output(std::string_view expression, const Document& doc,
                                    const JsonPathLimits& limits) {
  using R = Result<std::string>;
  auto path = parse_jsonpath(expression);
  if (!path.ok()) return R::failure(path.error());
  auto matches = evaluate_jsonpath(path.value(), doc, limits);
  if (!matches.ok()) return R::failure(matches.error());
  const auto& found = matches.value();
  if (found.empty()) return R::success("[]");

  IndentedSizes sizes(doc);
  std::uint64_t total = 3 + (found.size() - 1);  // "[", commas, "\n]"
  for (NodeId m : found) {
    total = sat_add(total, 3 + sizes.at_level(m, 1));
    if (total > limits.max_output_bytes)
      return R::failure(std::string(kResultTooLarge) + ": the output would exceed " + megabytes(limits.max_output_bytes));
  }

  std::string out;
  out.reserve(total);
  out += '[';
  std::string item;
  for (std::size_t i = 0; i < found.size(); ++i) {
    if (i) out += ',';
    out += "\n  ";
    item.clear();
    append_json(item, doc, found[i], Layout::Indented);
    // The writer escapes line breaks inside strings, so every '\n' here
    // starts a line that moves one level deeper.
    for (char c : item) {
      out += c;
      if (c == '\n') out += "  ";
    }
  }
  out += "\n]";
  return R::success(std::move(out));
}

}  // namespace quillon
