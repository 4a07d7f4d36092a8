// The model's rows, patched in place on every toggle, always equal the rows a
// plain recursive reading of the building rules gives for the same expanded
// set, limits and query (small random documents, random sequences of actions).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/document/parse.h"
#include "core/document/write.h"
#include "core/views/tree/tree_model.h"

namespace quillon {
namespace {

// Lower-cases byte by byte so the reference search matches without regard to ASCII case.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Reference rebuilds the visible rows from scratch by plain recursion. It asks the model only for
// the expanded set, the limits and the query, and q is already lower-cased.
struct Reference {
  const Document& doc;
  const TreeModel& model;
  std::string q;
  std::vector<std::string> rows;

  bool contains(const std::string& text) const { return lower(text).find(q) != std::string::npos; }
  // A node matches on its key or, for a scalar, on its text. Strings compare their raw content and
  // other scalars their compact JSON, while containers match only by key.
  bool self(const std::string& key, NodeId n) const {
    if (contains(key)) return true;
    switch (doc.kind(n)) {
      case Kind::String: return contains(std::string(doc.string(n)));
      case Kind::Array:
      case Kind::Object: return false;
      default: return contains(write_json(doc, n, Layout::Compact));
    }
  }
  std::string key_of(NodeId c, std::uint32_t i) const {
    return doc.kind(c) == Kind::Array ? std::to_string(i) : std::string(doc.key(c, i));
  }
  // Searches all descendants, ignoring expansion and the children limit, so a hidden match still
  // keeps its ancestors visible.
  bool beneath(NodeId n) const {
    for (std::uint32_t i = 0; i < doc.size(n); ++i)
      if (self(key_of(n, i), doc.child(n, i)) || beneath(doc.child(n, i))) return true;
    return false;
  }
  // With a query, a row is dropped unless it is forced, matches itself or has a matching
  // descendant, and matching rows get " *". Children appear only for an expanded container below
  // depth_cap, capped at children_limit.
  void visit(NodeId n, const std::string& key, const std::string& path, std::uint32_t level, bool forced) {
    if (!q.empty() && !forced && !self(key, n) && !beneath(n)) return;
    rows.push_back(path + (!q.empty() && self(key, n) ? " *" : ""));
    if (!doc.is_container(n) || !model.is_expanded(n) || level >= model.limits().depth_cap) return;
    bool direct = false;
    // When any child matches directly, all its siblings are forced visible. The check runs over
    // every child, not only those within the limit.
    for (std::uint32_t i = 0; i < doc.size(n) && !q.empty(); ++i) direct |= self(key_of(n, i), doc.child(n, i));
    for (std::uint32_t i = 0; i < std::min(doc.size(n), model.limits().children_limit); ++i) {
      std::string step;
      append_path_step(step, doc, {n, i});
      visit(doc.child(n, i), key_of(n, i), path + step, level + 1, forced || direct);
    }
  }
};

std::vector<std::string> reference_rows(const TreeModel& m) {
  Reference r{m.document(), m, lower(m.query()), {}};
  // The root is visited under the key "root", so a query can match the root by that name.
  if (m.shows_document()) r.visit(m.document().root(), "root", "$", 0, false);
  return r.rows;
}

// Writes the model's rows in the same path-plus-marker form as the reference so the two vectors
// compare directly.
std::vector<std::string> model_rows(const TreeModel& m) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < m.row_count(); ++i) {
    std::string path;
    m.append_path(path, i);
    if (m.matches_search(m.row(i).node)) path += " *";
    out.push_back(path);
  }
  return out;
}

// pick gives a scalar 4 times in 10, an array 3 and an object 3, and below depth 9 only scalars
// are produced. Keys are drawn with repetition, so objects may hold duplicate keys.
std::string random_json(std::mt19937& rng, int depth) {
  const char* keys[] = {"a", "b", "ab", "1", "x y", "Ba"};
  const char* scalars[] = {"\"ab\"", "\"B\"", "1", "21", "true", "null", "\"x\""};
  int pick = static_cast<int>(rng() % 10);
  if (depth > 9 || pick < 4) return scalars[rng() % std::size(scalars)];
  bool array = pick < 7;
  int n = static_cast<int>(rng() % 5);
  if (depth == 1 && rng() % 4 == 0) n = 105;  // past the performance mode's children limit
  std::string out = array ? "[" : "{";
  for (int i = 0; i < n; ++i) {
    if (i) out += ',';
    if (!array) out += std::string("\"") + keys[rng() % std::size(keys)] + "\":";
    out += random_json(rng, depth + 1);
  }
  return out + (array ? "]" : "}");
}

// The fixed seed makes any failure repeat. Out of 20 draws, 12 toggle a visible row (one in three
// with a forced state), 2 toggle any node including hidden ones, 3 set a query, and one each flips
// performance mode, expands all or collapses all. When there are no rows, draws below 12 fall
// through to toggling a random node.
TEST(TreeModel, PatchedRowsAlwaysEqualAFreshReading) {
  std::mt19937 rng(20261215);
  const char* queries[] = {"", "a", "B", "1", "x", "zz", "nu"};
  for (int round = 0; round < 60; ++round) {
    auto parsed = parse_json(random_json(rng, 0));
    ASSERT_TRUE(parsed.ok());
    auto doc = std::make_shared<const Document>(std::move(parsed.value()));
    TreeModel model(doc, rng() % 2 == 0);
    for (int step = 0; step < 80; ++step) {
      int action = static_cast<int>(rng() % 20);
      if (action < 12 && model.row_count() > 0) {
        NodeId node = model.row(rng() % model.row_count()).node;
        model.toggle(node, rng() % 3 == 0 ? std::optional<bool>(rng() % 2 == 0) : std::nullopt);
      } else if (action < 14) {
        model.toggle(static_cast<NodeId>(rng() % doc->node_count()), std::nullopt);
      } else if (action < 17) {
        model.set_query(queries[rng() % std::size(queries)]);
      } else if (action == 17) {
        model.set_performance_mode(!model.performance_mode());
      } else if (action == 18) {
        model.expand_all();
      } else {
        model.collapse_all();
      }
      ASSERT_EQ(model_rows(model), reference_rows(model)) << "round " << round << " step " << step;
      // Every row's parent sits before it, one level up.
      for (std::size_t i = 1; i < model.row_count(); ++i) {
        const TreeRow& row = model.row(i);
        ASSERT_LT(row.parent, i);
        ASSERT_EQ(model.row(row.parent).level + 1, row.level);
      }
    }
  }
}

// Setting the query "hit" and then clearing it leaves open only the containers on the way to the
// two direct matches. The r branch, which holds no match, stays closed.
TEST(TreeModel, SearchOpensOnlyTheWayToDirectMatches) {
  auto doc = std::make_shared<const Document>(
      parse_json(R"({"p":{"q":{"hit":1}},"r":{"s":{"t":2}},"u":[{"v":{"hit":3}}]})").value());
  TreeModel model(doc, false);
  model.set_query("hit");
  model.set_query("");
  std::vector<std::string> open;
  for (std::size_t i = 0; i < model.row_count(); ++i)
    if (model.is_open(model.row(i))) {
      std::string path;
      model.append_path(path, i);
      open.push_back(path);
    }
  EXPECT_EQ(open, (std::vector<std::string>{"$", "$.p", "$.p.q", "$.u", "$.u[0]", "$.u[0].v"}));
}

}  // namespace
}  // namespace quillon
