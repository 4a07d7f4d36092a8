// The galaxy graph: nodes, links, depth, value labels, statistics and the cap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document/parse.h"
#include "tests/core/parsed_document.h"
#include "core/views/galaxy/galaxy_model.h"

namespace quillon {
namespace {

using test::parsed;

// One line per node: name, type, path, depth, child count, parent, value text.
std::vector<std::string> lines_of(const GalaxyGraph& graph) {
  std::vector<std::string> out;
  for (const GalaxyNode& n : graph.nodes) {
    // Each node's parent is printed as an index into graph.nodes; the root also prints p0, so p0
    // alone does not tell a root from a child of the root.
    std::string line = n.name + " " + std::string(n.type) + " " + n.path + " d" + std::to_string(n.depth) + " c" +
                       std::to_string(n.child_count) + " p" + std::to_string(n.parent);
    // value_text is optional: containers leave it unset, so their lines end at the parent index,
    // as the empty-root cases expect.
    if (n.value_text) line += " =" + *n.value_text;
    out.push_back(line);
  }
  return out;
}

// Builds the oversized inputs below, such as a million opening brackets followed by a million
// closing ones.
std::string repeat(std::string_view part, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += part;
  return out;
}

TEST(GalaxyGraph, ArrayOfTwoPrimitives) {
  // The second argument is the depth limit. Both elements sit at depth 1 under node 0, the
  // string's value text keeps its quotes, and type_counts lists types in the order first met:
  // root, number, string.
  GalaxyGraph g = build_galaxy_graph(parsed(R"([10,"a"])"), 5);
  EXPECT_EQ(lines_of(g), (std::vector<std::string>{"root root $ d0 c2 p0", "[0] number $[0] d1 c0 p0 =10",
                                                    "[1] string $[1] d1 c0 p0 =\"a\""}));
  EXPECT_EQ(g.total_nodes, 3u);
  EXPECT_FALSE(g.capped);
  EXPECT_EQ(g.max_depth, 1u);
  ASSERT_EQ(g.type_counts.size(), 3u);
  EXPECT_EQ(g.type_counts[0].type, "root");
  EXPECT_EQ(g.type_counts[1].type, "number");
  EXPECT_EQ(g.type_counts[2].type, "string");
}

// Depth n keeps nodes down to depth n, yet child_count still counts dropped children: at depth 1,
// a shows c1 though b is gone. total_nodes matches the kept lines, so nodes below the limit are
// not counted at all. Depth 0 gives the same graph as depth 1.
TEST(GalaxyGraph, DepthLimitsTheNodes) {
  const Document doc = parsed(R"({"a":{"b":{"c":1}}})");
  struct Case {
    int depth;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {1, {"root root $ d0 c1 p0", "a object $.a d1 c1 p0"}},
      {2, {"root root $ d0 c1 p0", "a object $.a d1 c1 p0", "b object $.a.b d2 c1 p1"}},
      {3, {"root root $ d0 c1 p0", "a object $.a d1 c1 p0", "b object $.a.b d2 c1 p1", "c number $.a.b.c d3 c0 p2 =1"}},
      {0, {"root root $ d0 c1 p0", "a object $.a d1 c1 p0"}},  // clamped up to 1
  };
  for (const Case& c : cases) {
    GalaxyGraph g = build_galaxy_graph(doc, c.depth);
    EXPECT_EQ(lines_of(g), c.lines) << "depth " << c.depth;
    EXPECT_EQ(g.total_nodes, c.lines.size());
  }
}

TEST(GalaxyGraph, DepthFirstNumberingAndMixedTypes) {
  // Nodes are numbered in depth-first pre-order, so y's parent is 4: root 0, x 1, its elements 2
  // and 3, then first name 4. A key with a space goes into the path unquoted, and -0.0 shows as 0.
  GalaxyGraph g = build_galaxy_graph(parsed(R"({"x":[true,null],"first name":{"y":-0.0},"z":"q"})"), 5);
  EXPECT_EQ(lines_of(g), (std::vector<std::string>{
                             "root root $ d0 c3 p0", "x array $.x d1 c2 p0", "[0] boolean $.x[0] d2 c0 p1 =true",
                             "[1] null $.x[1] d2 c0 p1 =null", "first name object $.first name d1 c1 p0",
                             "y number $.first name.y d2 c0 p4 =0", "z string $.z d1 c0 p0 =\"q\""}));
  EXPECT_EQ(g.max_depth, 2u);
  std::string counts;
  for (const auto& c : g.type_counts) counts += std::string(c.type) + "=" + std::to_string(c.count) + " ";
  EXPECT_EQ(counts, "root=1 array=1 boolean=1 null=1 object=1 number=1 string=1 ");
}

TEST(GalaxyGraph, PrimitiveAndEmptyRoots) {
  struct Case {
    const char* json;
    std::string line;
  };
  // A primitive root is still a root node with depth 0 and no children, and it carries its value
  // text; empty containers carry none.
  for (const Case& c : std::vector<Case>{{"0", "root root $ d0 c0 p0 =0"},
                                         {"5", "root root $ d0 c0 p0 =5"},
                                         {"\"s\"", "root root $ d0 c0 p0 =\"s\""},
                                         {"{}", "root root $ d0 c0 p0"},
                                         {"[]", "root root $ d0 c0 p0"}}) {
    GalaxyGraph g = build_galaxy_graph(parsed(c.json), 5);
    EXPECT_EQ(lines_of(g), std::vector<std::string>{c.line}) << c.json;
  }
  // A default-constructed Document produces no nodes, not even a root.
  EXPECT_TRUE(build_galaxy_graph(Document{}, 5).nodes.empty());
}

TEST(GalaxyGraph, ValueLabelKeepsThirtyUnitsWhole) {
  const std::string forty(40, 'x'), twenty_eight(28, 'y');
  GalaxyGraph g = build_galaxy_graph(parsed("[\"" + forty + "\",\"" + twenty_eight + "\"]"), 5);
  // Labels hold 30 UTF-16 units: the quote and 26 letters make 27, and the three dots fill the
  // rest. The 28 letters fit whole, since 1 + 28 + 1 is exactly 30.
  EXPECT_EQ(g.nodes[1].value_label, "\"" + std::string(26, 'x') + "...");
  EXPECT_EQ(g.nodes[1].value_text, "\"" + forty + "\"");
  EXPECT_EQ(g.nodes[2].value_label, "\"" + twenty_eight + "\"");
  // A character outside the Basic Multilingual Plane counts two units and is never split.
  EXPECT_EQ(galaxy_value_label("\"" + std::string(25, 'a') + repeat("\xF0\x9F\x98\x80", 3) + "\""),
            "\"" + std::string(25, 'a') + "...");
}

TEST(GalaxyGraph, CapKeepsWholeLevelsBreadthFirst) {
  // Root with three arrays of four numbers each: 1 + 3 + 12 nodes.
  const Document doc = parsed("[[1,2,3,4],[5,6,7,8],[9,10,11,12]]");
  // The third argument caps the node count; at 16 the whole document fits and nothing is marked
  // capped.
  GalaxyGraph whole = build_galaxy_graph(doc, 5, 16);
  EXPECT_FALSE(whole.capped);
  EXPECT_EQ(whole.nodes.size(), 16u);

  // With a cap of 9, the root and the three arrays take four slots, leaving five for numbers. Kept
  // nodes are still listed depth-first, so 5's parent is 6, and every array keeps c4 even when its
  // numbers are dropped.
  GalaxyGraph g = build_galaxy_graph(doc, 5, 9);
  EXPECT_TRUE(g.capped);
  EXPECT_EQ(g.total_nodes, 16u);
  // Every array is kept (breadth first), then the first five numbers in document order.
  EXPECT_EQ(lines_of(g), (std::vector<std::string>{
                             "root root $ d0 c3 p0", "[0] array $[0] d1 c4 p0", "[0] number $[0][0] d2 c0 p1 =1",
                             "[1] number $[0][1] d2 c0 p1 =2", "[2] number $[0][2] d2 c0 p1 =3",
                             "[3] number $[0][3] d2 c0 p1 =4", "[1] array $[1] d1 c4 p0",
                             "[0] number $[1][0] d2 c0 p6 =5", "[2] array $[2] d1 c4 p0"}));

  GalaxyGraph levels = build_galaxy_graph(doc, 5, 4);  // the cap falls between two levels
  EXPECT_EQ(levels.nodes.size(), 4u);
  // max_depth describes the kept nodes only, so it falls to 1 when no number survives.
  EXPECT_EQ(levels.max_depth, 1u);
  EXPECT_EQ(build_galaxy_graph(doc, 5, 1).nodes.size(), 1u);
}

TEST(GalaxyGraph, HostileDocumentsStayBoundedAndCapped) {
  // A million nested arrays: only the levels down to the depth are walked.
  const std::size_t deep = 1000000;
  GalaxyGraph nested = build_galaxy_graph(parsed(repeat("[", deep) + repeat("]", deep)), 10);
  // Depths 0 through 10 give 11 nodes, and total_nodes is 11 too, so the walk stops at the limit.
  EXPECT_EQ(nested.nodes.size(), 11u);
  EXPECT_EQ(nested.total_nodes, 11u);
  EXPECT_EQ(nested.nodes.back().path, "$" + repeat("[0]", 10));

  // A root of a million elements: capped at 5,000, all of them counted.
  std::string wide = "[0";
  for (int i = 1; i < 1000000; ++i) wide += ",0";
  wide += "]";
  GalaxyGraph g = build_galaxy_graph(parsed(wide), 5);
  EXPECT_TRUE(g.capped);
  EXPECT_EQ(g.nodes.size(), kGalaxyNodeCap);
  EXPECT_EQ(g.total_nodes, 1000001u);
  // The root takes one slot, so the last kept element's index is two below the cap, while
  // total_nodes still counts the root and every element.
  EXPECT_EQ(g.nodes.back().name, "[4998]");

  // Keys and strings of megabytes are clamped in names, paths and value texts.
  const std::string big(2 << 20, 'k');
  GalaxyGraph texts = build_galaxy_graph(parsed("{\"" + big + "\":{\"" + big + "\":\"" + big + "\"}}"), 5);
  ASSERT_EQ(texts.nodes.size(), 3u);
  // The name keeps kGalaxyNameUnits - 1 letters and an ellipsis, one unit but three bytes in
  // UTF-8.
  EXPECT_EQ(texts.nodes[1].name, std::string(kGalaxyNameUnits - 1, 'k') + "\xE2\x80\xA6");
  // Paths are measured in bytes here, so the three-byte ellipsis can take them two bytes past the
  // unit limit.
  EXPECT_LE(texts.nodes[2].path.size(), kGalaxyPathUnits + 2);
  EXPECT_EQ(texts.nodes[2].value_text->size(), kGalaxyValueUnits + 2);  // 509 units, "…" (3 bytes), quotes
  // The label is cut to the same 26 letters and three dots as any long string, however long the
  // value text is.
  EXPECT_EQ(texts.nodes[2].value_label, "\"" + std::string(26, 'k') + "...");
}

}  // namespace
}  // namespace quillon
