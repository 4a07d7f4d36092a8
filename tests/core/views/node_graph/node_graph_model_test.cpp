// The node graph's cards, rows, tables, connection points, edges and caps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "core/common/text.h"
#include "core/document/parse.h"
#include "tests/core/parsed_document.h"
#include "core/views/node_graph/node_graph_model.h"

namespace quillon {
namespace {

using test::parsed;

// Parses and builds with the default limits, so every count asserted below comes from those
// defaults.
NodeGraph graph_of(std::string_view json) { return build_node_graph(parsed(json)); }

std::string repeat(std::string_view part, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += part;
  return out;
}

// {"k0":…,"k1":…} with `count` members, each `value`.
std::string object_of(int count, std::string_view value) {
  std::string out = "{";
  // Only the first member lacks a leading comma; keys run k0, k1 and so on.
  for (int i = 0; i < count; ++i) out += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::string(value);
  return out + "}";
}

// One line per card: id, kind, path, listed rows x columns and what was left out.
std::string card_line(const GraphCard& card) {
  // Table lines give listed rows x columns, then the rows and columns left out; object lines give
  // listed rows, then the rows left out.
  std::string line = card.id + (card.kind == CardKind::Table ? " table " : " object ") + card.path;
  if (card.kind == CardKind::Table) {
    line += " " + std::to_string(card.table_rows.size()) + "x" + std::to_string(card.columns.size());
    line += " +" + std::to_string(card.extra_rows) + "r +" + std::to_string(card.extra_columns) + "c";
  } else {
    line += " " + std::to_string(card.rows.size()) + " +" + std::to_string(card.extra_rows);
  }
  return line;
}

struct ShapeCase {
  const char* what;
  std::string json;
  std::size_t cards;
  // total is total_cards, every card the document would need, which can exceed the cards built.
  std::uint64_t total;
  bool partial;
  std::vector<std::string> first_cards;  // card_line of the first cards, in order
};

class GraphShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(GraphShape, CardsCountsAndPartialFlag) {
  const ShapeCase& c = GetParam();
  NodeGraph graph = graph_of(c.json);
  EXPECT_EQ(graph.cards.size(), c.cards);
  EXPECT_EQ(graph.total_cards, c.total);
  EXPECT_EQ(graph.partial, c.partial);
  // Asserted first so that a short card list stops the test before the loop indexes past its end.
  ASSERT_GE(graph.cards.size(), c.first_cards.size());
  for (std::size_t i = 0; i < c.first_cards.size(); ++i) EXPECT_EQ(card_line(graph.cards[i]), c.first_cards[i]);
}

// Every record has the same keys c0 up to c(keys-1), each holding the record's index, so the array
// reads as one table.
std::string records(int count, int keys) {
  std::string out = "[";
  for (int r = 0; r < count; ++r) {
    out += r ? ",{" : "{";
    for (int k = 0; k < keys; ++k) out += (k ? ",\"c" : "\"c") + std::to_string(k) + "\":" + std::to_string(r);
    out += "}";
  }
  return out + "]";
}

// Thirty records of ten keys list 24 rows and 8 columns, with 6 rows and 2 columns left out. An
// object of objects is a table below the root but an object card at the root, and a single-member
// object stays an object card. Only listed rows get cards: fifty nested objects give 41 of 51
// cards, and 31 records give the table and 24 of their 31 nested objects.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, GraphShape,
    ::testing::Values(
        ShapeCase{"thirty records of ten keys", records(30, 10), 1, 1, false, {"n0 table $ 24x8 +6r +2c"}},
        ShapeCase{"root record of records is an object card",
                  R"({"a":{"x":1},"b":{"y":2}})", 3, 3, false,
                  {"n0 object $ 2 +0", "n1 object $.a 1 +0", "n2 object $.b 1 +0"}},
        ShapeCase{"record of records one level down is a table",
                  R"({"top":{"a":{"x":1},"b":{"y":2}}})", 2, 2, false,
                  {"n0 object $ 1 +0", "n1 table $.top 2x2 +0r +0c"}},
        ShapeCase{"one member object is an object card", R"({"top":{"only":{"x":1}}})", 3, 3, false,
                  {"n0 object $ 1 +0", "n1 object $.top 1 +0", "n2 object $.top.only 1 +0"}},
        ShapeCase{"fifty nested objects", object_of(50, "{\"v\":1}"), 41, 51, true,
                  {"n0 object $ 40 +10", "n1 object $.k0 1 +0"}},
        ShapeCase{"a table's rows are not cards, their nested values are",
                  R"([{"a":{"x":1},"b":[1]},{"a":{"y":2}},{"c":3}])", 4, 4, false,
                  {"n0 table $ 3x3 +0r +0c", "n1 object $[0].a 1 +0", "n2 object $[0].b 1 +0",
                   "n3 object $[1].a 1 +0"}},
        ShapeCase{"arrays holding arrays or nulls are object cards", R"([[1],{"a":1},null])", 3, 3, false,
                  {"n0 object $ 3 +0", "n1 object $[0] 1 +0", "n2 object $[1] 1 +0"}},
        ShapeCase{"empty containers", R"({"o":{},"a":[]})", 3, 3, false,
                  {"n0 object $ 2 +0", "n1 object $.o 0 +0", "n2 object $.a 0 +0"}},
        ShapeCase{"records past the listed rows add to the count only",
                  "[" + repeat(R"({"n":{"x":1}},)", 30) + R"({"n":{"x":1}}])", 25, 32, true,
                  {"n0 table $ 24x1 +7r +0c", "n1 object $[0].n 1 +0"}},
        ShapeCase{"a lone number", "42", 1, 1, false, {"n0 object $ 1 +0"}},
        ShapeCase{"null", "null", 1, 1, false, {"n0 object $ 1 +0"}}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) {
      // Test names may hold only letters, digits and underscores, so every other character becomes
      // an underscore.
      std::string name = info.param.what;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST(NodeGraph, MoreThanTheCapKeepsTheFirstCardsInDepthFirstPreOrder) {
  // 30 arrays of 30 empty arrays: 931 cards wanted.
  NodeGraph graph = graph_of(object_of(30, "[" + repeat("[],", 29) + "[]]"));
  // Only 250 of the 931 cards are built; each card but the root has one incoming edge, hence 249
  // edges.
  EXPECT_EQ(graph.total_cards, 931u);
  EXPECT_TRUE(graph.partial);
  ASSERT_EQ(graph.cards.size(), 250u);
  ASSERT_EQ(graph.edges.size(), 249u);
  for (std::size_t i = 0; i < graph.cards.size(); ++i) EXPECT_EQ(graph.cards[i].id, "n" + std::to_string(i));
  EXPECT_EQ(graph.cards[1].path, "$.k0");
  EXPECT_EQ(graph.cards[2].path, "$.k0[0]");
  // Pre-order puts each key's array and its 30 children in a block of 31: k0 at 1, its children at
  // 2 to 31, k1 at 32.
  EXPECT_EQ(graph.cards[31].path, "$.k0[29]");
  EXPECT_EQ(graph.cards[32].path, "$.k1");
  EXPECT_EQ(graph.cards[248].path, "$.k7[29]");
  EXPECT_EQ(graph.cards[249].path, "$.k8");  // after the root and eight blocks of 31
  // Edges follow card order, so the edge to card 249 is at index 248; it leaves the root's row 8,
  // the row of k8.
  EXPECT_EQ(graph.edges[248].id, "e-n0-n249");
  EXPECT_EQ(graph.edges[248].source_handle, "h-n0-8");
}

TEST(NodeGraph, ConnectionPointsEdgesAndPathsOfRowsAndCells) {
  // Primitive members such as a get no card; the containers b, b.c, rec and list do, and so do the
  // containers inside the two tables, empty ones included.
  NodeGraph graph = graph_of(
      R"({"a":1,"b":{"c":[1]},"rec":{"p":{"x":1,"deep":{}},"q":{"deep":[2]}},"list":[{"m":0,"n":{"z":0}},{"n":[]}]})");
  ASSERT_EQ(graph.cards.size(), 9u);
  std::vector<std::string> paths, edges;
  for (const GraphCard& card : graph.cards) paths.push_back(card.path);
  for (const GraphEdge& e : graph.edges) edges.push_back(e.id + " " + e.source_handle + " " + e.target);
  EXPECT_EQ(paths, (std::vector<std::string>{"$", "$.b", "$.b.c", "$.rec", "$.rec.p.deep", "$.rec.q.deep", "$.list",
                                             "$.list[0].n", "$.list[1].n"}));
  // Object-card rows connect through h-card-row, table cells through h-card-rrow-ccolumn. rec is a
  // table because it is an object of objects below the root, so p's deep leaves row 0, column 1.
  EXPECT_EQ(edges, (std::vector<std::string>{
                       "e-n0-n1 h-n0-1 n1", "e-n1-n2 h-n1-0 n2", "e-n0-n3 h-n0-2 n3", "e-n3-n4 h-n3-r0-c1 n4",
                       "e-n3-n5 h-n3-r1-c1 n5", "e-n0-n6 h-n0-3 n6", "e-n6-n7 h-n6-r0-c1 n7",
                       "e-n6-n8 h-n6-r1-c1 n8"}));
  const GraphCard& root = graph.cards[0];
  EXPECT_EQ(root.rows[0].value.kind, CellKind::Primitive);
  EXPECT_EQ(root.rows[1].value.kind, CellKind::Nested);
  EXPECT_EQ(root.rows[1].value.child_count, 1u);
  EXPECT_EQ(root.rows[1].value.handle_id, "h-n0-1");
  // Columns are the union of the rows' keys in first-seen order, x then deep; q has no x, so its
  // first cell is Empty.
  const GraphCard& rec = graph.cards[3];
  EXPECT_EQ(rec.table_rows[0].row_key.shown, "p");
  EXPECT_EQ(rec.table_rows[1].row_key.shown, "q");
  EXPECT_EQ(rec.columns[0].shown, "x");
  EXPECT_EQ(rec.columns[1].shown, "deep");
  EXPECT_EQ(rec.table_rows[1].cells[0].kind, CellKind::Empty);
  EXPECT_EQ(rec.table_rows[1].cells[1].child_count, 1u);
  // Rows of an array table are keyed by their index.
  EXPECT_EQ(graph.cards[6].table_rows[1].row_key.shown, "1");
  EXPECT_FALSE(graph.partial);
}

TEST(NodeGraph, CardSizes) {
  // The cards are the root, list and blank as tables, the empty e, and p as an object card with
  // three rows.
  NodeGraph graph = graph_of(R"({"list":[{"a":1,"b":2,"c":3},{"a":4}],"blank":[{},{}],"e":{},"p":[1,2,3]})");
  ASSERT_EQ(graph.cards.size(), 5u);
  auto size = [&](std::size_t i) {
    return std::to_string(static_cast<int>(graph.cards[i].width)) + "x" +
           std::to_string(static_cast<int>(graph.cards[i].height));
  };
  EXPECT_EQ(size(0), "280x112");        // 4 rows of 28
  EXPECT_EQ(size(1), "436x92");         // 96 + 3 × 108 + 16, 32 + 2 × 30
  EXPECT_EQ(size(2), "220x92");         // no columns counts as one
  EXPECT_EQ(size(3), "280x28");         // no rows counts as one
  EXPECT_EQ(size(4), "280x84");
}

TEST(NodeGraph, ValuesAndTheirTexts) {
  // Strings keep their quotes with escapes decoded, so the newline is a real newline; -0 becomes
  // 0, 1e21 becomes 1e+21, and the twenty-digit integer keeps all its digits.
  NodeGraph graph = graph_of(R"(["s\n\"q\"",-0,1e21,12345678901234567890,true,false,null])");
  const auto& rows = graph.cards[0].rows;
  std::vector<std::string> texts, types;
  for (const GraphRow& row : rows) {
    texts.push_back(row.value.value_text);
    types.push_back(std::string(row.value.value_type));
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"\"s\n\"q\"\"", "0", "1e+21", "12345678901234567890", "true", "false",
                                             "null"}));
  EXPECT_EQ(types, (std::vector<std::string>{"string", "number", "number", "number", "boolean", "boolean", "null"}));
  EXPECT_EQ(rows[3].key.shown, "3");

  // A primitive root gives one card whose single row has an empty key.
  NodeGraph lone = graph_of("\"hi\"");
  ASSERT_EQ(lone.cards[0].rows.size(), 1u);
  EXPECT_EQ(lone.cards[0].rows[0].key.shown, "");
  EXPECT_EQ(lone.cards[0].rows[0].value.value_text, "\"hi\"");
}

TEST(NodeGraph, StringsAndKeysAreClampedInUtf16Units) {
  const std::string a63 = std::string(63, 'a');
  const std::string key30 = std::string(30, 'k');
  NodeGraph graph = graph_of("{\"s64\":\"" + a63 + "b\",\"s65\":\"" + a63 + "bc\",\"" + key30 +
                             "\":1,\"pair\":\"" + std::string(62, 'a') + "\\ud83d\\ude00b\",\"t\":[{\"" +
                             std::string(17, 'c') + "\":1}],\"r\":{\"" + std::string(15, 'r') +
                             "\":{\"x\":1},\"y\":{\"x\":2}}}");
  const auto& rows = graph.cards[0].rows;
  // String contents keep up to 64 units: 63 letters and b fit whole. One more letter turns the
  // tail into an ellipsis after 63, still 64 units, and sets truncated.
  EXPECT_EQ(rows[0].value.value_text, "\"" + a63 + "b\"");
  EXPECT_FALSE(rows[0].value.truncated);
  EXPECT_EQ(rows[1].value.value_text, "\"" + a63 + "\xE2\x80\xA6\"");
  EXPECT_TRUE(rows[1].value.truncated);
  // Keys keep 28 units: 30 letters become 27 and an ellipsis, while full keeps the original and
  // clamped records the cut.
  EXPECT_EQ(rows[2].key.shown, std::string(27, 'k') + "\xE2\x80\xA6");
  EXPECT_EQ(rows[2].key.full, key30);
  EXPECT_TRUE(rows[2].key.clamped);
  EXPECT_FALSE(rows[0].key.clamped);
  // 62 units and a surrogate pair would be cut after its first half: the pair goes whole.
  EXPECT_EQ(rows[3].value.value_text, "\"" + std::string(62, 'a') + "\xE2\x80\xA6\"");
  EXPECT_TRUE(is_valid_utf8(rows[3].value.value_text));
  // Column names keep 16 units (15 letters and the ellipsis) and row keys 14 (13 and the
  // ellipsis); y stays whole.
  EXPECT_EQ(graph.cards[1].columns[0].shown, std::string(15, 'c') + "\xE2\x80\xA6");
  EXPECT_EQ(graph.cards[2].table_rows[0].row_key.shown, std::string(13, 'r') + "\xE2\x80\xA6");
  EXPECT_EQ(graph.cards[2].table_rows[1].row_key.shown, "y");

  // A character beyond the first plane counts two units.
  EXPECT_EQ(clamp_units("\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 4), "\xF0\x9F\x98\x80\xF0\x9F\x98\x80");
  EXPECT_EQ(clamp_units("\xF0\x9F\x98\x80\xF0\x9F\x98\x80x", 4), "\xF0\x9F\x98\x80\xE2\x80\xA6");
}

// The count as first written: every row of a table looked up under every
// column of its key union.
std::uint64_t literal_count(const Document& doc, NodeId node, bool is_root) {
  // Only a primitive root gets here, since recursive calls are made for container cells only; a
  // lone primitive still makes one card.
  if (!doc.is_container(node)) return 1;
  std::uint64_t total = 1;
  // In a table the rows themselves are not cards: only container cells under the union of keys add
  // their own counts, so the work grows with rows times keys.
  if (is_record_like(doc, node, is_root)) {
    std::vector<std::string> keys;
    for (std::uint32_t r = 0; r < doc.size(node); ++r) {
      NodeId row = doc.child(node, r);
      for (std::uint32_t m = 0; m < doc.size(row); ++m) {
        std::string key(doc.key(row, m));
        // The union keeps first-seen order and holds each key once.
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
      }
    }
    for (std::uint32_t r = 0; r < doc.size(node); ++r)
      for (const std::string& key : keys)
        if (auto cell = doc.find(doc.child(node, r), key); cell && doc.is_container(*cell))
          total += literal_count(doc, *cell, false);
    return total;
  }
  // For an object card, each container child adds its own count.
  for (std::uint32_t i = 0; i < doc.size(node); ++i)
    if (doc.is_container(doc.child(node, i))) total += literal_count(doc, doc.child(node, i), false);
  return total;
}

// Random documents rich in records: arrays of objects over a few shared keys,
// objects of objects, and repeated names.
std::string random_json(std::uint32_t& seed, int depth) {
  auto next = [&seed](std::uint32_t range) {
    // A linear congruential step; its low bits repeat quickly, so the value is shifted right
    // before the modulus.
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % range;
  };
  // Past depth 4 only the three primitives can be picked, which ends the nesting.
  const std::uint32_t pick = depth > 4 ? next(3) : next(8);
  if (pick == 0) return "1";
  if (pick == 1) return "\"s\"";
  if (pick == 2) return "null";
  // Picks 3 to 7 build containers, odd picks arrays and even picks objects; 6 and 7 fill them with
  // two-key objects over five letters, so rows share keys and names can repeat.
  const bool records = pick >= 6;
  // Zero to five members, so empty containers occur.
  const std::uint32_t count = next(6);
  std::string out = pick % 2 ? "[" : "{";
  for (std::uint32_t i = 0; i < count; ++i) {
    if (i) out += ',';
    if (pick % 2 == 0) out += "\"" + std::string(1, static_cast<char>('a' + next(5))) + "\":";
    out += records ? "{\"" + std::string(1, static_cast<char>('a' + next(5))) + "\":" + random_json(seed, depth + 1) +
                         ",\"" + std::string(1, static_cast<char>('a' + next(5))) + "\":" +
                         random_json(seed, depth + 1) + "}"
                   : random_json(seed, depth + 1);
  }
  return out + (pick % 2 ? "]" : "}");
}

TEST(NodeGraphCount, LinearCountEqualsTheLiteralReadingOnRandomDocuments) {
  // A fixed seed makes the 400 documents the same on every run, and each failure prints its
  // document.
  std::uint32_t seed = 12345;
  int tables = 0;
  for (int i = 0; i < 400; ++i) {
    std::string json = random_json(seed, 0);
    Document doc = parsed(json);
    ASSERT_EQ(count_graph_cards(doc), literal_count(doc, doc.root(), true)) << json;
    NodeGraph graph = build_node_graph(doc);
    for (const GraphCard& card : graph.cards) tables += card.kind == CardKind::Table;
    EXPECT_EQ(graph.partial, graph.total_cards > graph.cards.size()) << json;
  }
  EXPECT_GT(tables, 50);  // the documents do exercise tables
}

TEST(NodeGraph, HostileDocumentsGiveCappedDiagrams) {
  // Each array holds an array, so each is an object card: all million are counted, and only 250
  // are built.
  std::string deep = std::string(1'000'000, '[') + std::string(1'000'000, ']');
  NodeGraph nested = graph_of(deep);
  EXPECT_EQ(nested.total_cards, 1'000'000u);
  EXPECT_EQ(nested.cards.size(), 250u);
  EXPECT_TRUE(nested.partial);

  std::string numbers = "[0";
  for (int i = 1; i < 10'000'000; ++i) numbers += ",1";
  NodeGraph wide = graph_of(numbers + "]");
  ASSERT_EQ(wide.cards.size(), 1u);
  EXPECT_EQ(wide.cards[0].rows.size(), 40u);
  EXPECT_EQ(wide.cards[0].extra_rows, 10'000'000u - 40);
  // Rows left out of a card do not make the graph partial; only missing cards do.
  EXPECT_FALSE(wide.partial);

  const std::string long_key(100'000, 'k');
  // The four cards are the root, the outer key's object, the array as a table, and the empty
  // object in its first row.
  NodeGraph keyed = graph_of("{\"" + long_key + "\":{\"" + long_key + "\":[{\"" + long_key + "\":{}},{}]}}");
  ASSERT_EQ(keyed.cards.size(), 4u);
  EXPECT_EQ(utf16_length(keyed.cards[0].rows[0].key.full), kNodeGraphFullTextUnits);
  EXPECT_EQ(utf16_length(keyed.cards[2].columns[0].full), kNodeGraphFullTextUnits);
  EXPECT_EQ(keyed.cards[3].path.size(), kNodeGraphPathUnits);

  NodeGraph big_string = graph_of("[\"" + std::string(10'000'000, 'x') + "\"]");
  // Two quotes, 63 letters and the ellipsis make 66 units.
  EXPECT_EQ(utf16_length(big_string.cards[0].rows[0].value.value_text), 66u);
  EXPECT_TRUE(big_string.cards[0].rows[0].value.truncated);
}

}  // namespace
}  // namespace quillon
