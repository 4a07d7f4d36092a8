// The table model: which form each table takes, grids over the key union,
// the clamp, the open state by nesting depth, collapsed deep arrays, column
// windows and the bounds on huge inputs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/document/parse.h"
#include "core/views/table/table_model.h"

namespace quillon {
namespace {

// Table parses its JSON once and hands the shared Document to a TableModel. A parse failure is
// reported through EXPECT_TRUE, and an empty Document is used instead so the test runs on to its
// own assertions.
struct Table {
  TableModel model;
  explicit Table(std::string_view json) : model(parse(json)) {}

  static std::shared_ptr<const Document> parse(std::string_view json) {
    auto doc = parse_json(json);
    EXPECT_TRUE(doc.ok()) << json;
    return std::make_shared<const Document>(doc.ok() ? std::move(doc.value()) : Document{});
  }
  const Document& doc() const { return model.document(); }
  // Walks from the root one key at a time. At an array the key is read as a decimal index with
  // stoul; at an object the member is looked up with find and dereferenced, so the tests pass only
  // keys that exist.
  NodeId at(std::initializer_list<std::string_view> keys) const {
    NodeId n = doc().root();
    for (std::string_view k : keys) {
      if (doc().kind(n) == Kind::Array) n = doc().child(n, static_cast<std::uint32_t>(std::stoul(std::string(k))));
      else n = *doc().find(n, k);
    }
    return n;
  }
  // The arguments after depth are row start, row count, column start and column count, as
  // RowWindowsAndColumnWindows shows. A count of a million from zero is wide enough that no window
  // cuts any table in these tests.
  std::vector<TableRow> all_rows(NodeId node, std::string_view path, std::uint32_t depth) {
    return model.rows(node, path, depth, 0, 1'000'000, 0, 1'000'000);
  }
};

// The cells of a row as texts: "—" for missing keys, "{n}"/"[n]" for containers.
std::vector<std::string> texts(const TableRow& row) {
  std::vector<std::string> out;
  // Containers are reduced to their child count, so nested content is never compared cell by cell
  // here.
  for (const TableCell& c : row.cells) {
    if (c.missing) out.push_back("—");
    else if (c.kind == Kind::Object) out.push_back("{" + std::to_string(c.count) + "}");
    else if (c.kind == Kind::Array) out.push_back("[" + std::to_string(c.count) + "]");
    else out.push_back(c.text);
  }
  return out;
}

using Texts = std::vector<std::string>;

// For [{a,b},{b,c},{a}] the columns are a and b from row 0, then c from row 1, giving 3. Every row
// then has one cell per column, and an absent key gives a missing cell rather than a shorter row.
TEST(TableModel, GridColumnsAreTheKeyUnionInFirstAppearanceOrder) {
  Table t(R"([{"a":1,"b":2},{"b":3,"c":4},{"a":5}])");
  std::uint32_t columns = 0, rows = 0;
  ASSERT_TRUE(t.model.root_is_grid(columns, rows));
  EXPECT_EQ(columns, 3u);
  EXPECT_EQ(rows, 3u);
  TableShape s = t.model.shape(0, "$", 0);
  EXPECT_EQ(s.form, TableForm::Grid);
  EXPECT_EQ(s.rows, 3u);
  auto names = t.model.column_names(0, 0, 50);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()), (Texts{"a", "b", "c"}));
  auto r = t.all_rows(0, "$", 0);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(texts(r[0]), (Texts{"1", "2", "—"}));
  EXPECT_EQ(texts(r[1]), (Texts{"—", "3", "4"}));
  EXPECT_EQ(texts(r[2]), (Texts{"5", "—", "—"}));
  // index is the element's position in the array, not its position in any window.
  EXPECT_EQ(r[2].index, 2u);
}

TEST(TableModel, SingleObjectGridHasOneColumnAndOneRow) {
  Table t(R"([{"only":true}])");
  std::uint32_t columns = 0, rows = 0;
  ASSERT_TRUE(t.model.root_is_grid(columns, rows));
  EXPECT_EQ(columns, 1u);
  EXPECT_EQ(rows, 1u);
}

// A grid needs a non-empty array whose elements are all objects. One scalar, a null, nested
// arrays, an empty array or plain numbers all give a List with one row per element.
TEST(TableModel, ArraysThatAreNotAllObjectsAreLists) {
  for (const char* json : {R"([{"a":1},2])", "[[1],[2]]", R"([{"a":1},null])", "[]", "[1,2,3]"}) {
    Table t(json);
    std::uint32_t columns = 0, rows = 0;
    EXPECT_FALSE(t.model.root_is_grid(columns, rows)) << json;
    TableShape s = t.model.shape(0, "$", 0);
    EXPECT_EQ(s.form, TableForm::List) << json;
    EXPECT_EQ(s.rows, t.doc().size(0)) << json;
  }
  // In the mixed list the object element is a single container cell showing its member count, with
  // the index path $[0].
  Table mixed(R"([{"a":1},2])");
  auto r = mixed.all_rows(0, "$", 0);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(texts(r[0]), (Texts{"{1}"}));
  EXPECT_EQ(r[0].cells[0].path, "$[0]");
  EXPECT_EQ(texts(r[1]), (Texts{"2"}));
}

// Object rows keep keys exactly as written, and cell paths join them with a plain dot even for
// keys with a space, an apostrophe or a dot. Strings keep their quotes, and 1.50 is shown as 1.5.
TEST(TableModel, ObjectsListKeysUnchangedWithPlainPaths) {
  Table t(R"({"first name":"Ada","it's":[1],"a.b":{"c":null},"n":1.50})");
  TableShape s = t.model.shape(0, "$", 0);
  EXPECT_EQ(s.form, TableForm::Object);
  auto r = t.all_rows(0, "$", 0);
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].key, "first name");
  EXPECT_EQ(texts(r[0]), (Texts{"\"Ada\""}));
  EXPECT_EQ(r[1].cells[0].path, "$.it's");
  EXPECT_EQ(r[2].cells[0].path, "$.a.b");
  EXPECT_EQ(texts(r[3]), (Texts{"1.5"}));
  // Grid cells: P[i].key.
  Table g(R"([{"x":{"y":1}}])");
  EXPECT_EQ(g.all_rows(0, "$", 0)[0].cells[0].path, "$[0].x");
}

// An empty object still counts as an Object cell with count 0, and its own table is an Object form
// with total 0. Each primitive root becomes a Value form with one row whose text equals the JSON
// source for these three inputs.
TEST(TableModel, EmptyObjectAndPrimitiveRoots) {
  Table t(R"({"e":{}})");
  auto cellOf = t.all_rows(0, "$", 0)[0].cells[0];
  EXPECT_EQ(cellOf.kind, Kind::Object);
  EXPECT_EQ(cellOf.count, 0u);
  TableShape inner = t.model.shape(t.at({"e"}), "$.e", 1);
  EXPECT_EQ(inner.form, TableForm::Object);
  EXPECT_EQ(inner.total, 0u);
  for (const char* json : {R"("just text")", "null", "42"}) {
    Table p(json);
    EXPECT_EQ(p.model.shape(0, "$", 0).form, TableForm::Value) << json;
    auto r = p.all_rows(0, "$", 0);
    ASSERT_EQ(r.size(), 1u) << json;
    EXPECT_EQ(texts(r[0]), (Texts{json})) << json;
    std::uint32_t c = 0, n = 0;
    EXPECT_FALSE(p.model.root_is_grid(c, n));
  }
}

// length counts UTF-16 units and the limit is 48: 48 letters stay unclamped, while 49 letters or
// 47 letters plus a surrogate pair (2 units) are clamped. The text itself stays whole.
TEST(TableModel, StringsLongerThan48UnitsAreClamped) {
  const std::string s48(48, 'x'), s49(49, 'y');
  // 47 letters and one astral character: 49 UTF-16 units.
  const std::string astral = std::string(47, 'z') + "\xF0\x9F\x98\x80";
  Table t("[\"" + s48 + "\",\"" + s49 + "\",\"" + astral + "\"]");
  auto r = t.all_rows(0, "$", 0);
  EXPECT_FALSE(r[0].cells[0].clamped);
  EXPECT_EQ(r[0].cells[0].length, 48u);
  EXPECT_EQ(r[0].cells[0].text, "\"" + s48 + "\"");
  EXPECT_TRUE(r[1].cells[0].clamped);
  EXPECT_EQ(r[1].cells[0].length, 49u);
  EXPECT_EQ(r[1].cells[0].text, "\"" + s49 + "\"");  // whole: the page clamps the drawing
  EXPECT_TRUE(r[2].cells[0].clamped);
  EXPECT_EQ(r[2].cells[0].length, 49u);
}

// The second argument of toggle and is_open is the depth of the table holding the cell. Cells in
// tables at depth 0 and 1 default to open and those at depth 2 default to closed, and toggle
// returns the new state.
TEST(TableModel, OpenStateFollowsNestingDepthAndToggles) {
  Table t(R"({"a":{"b":{"c":{"d":1}}}})");
  // The root table (depth 0) holds a; a's table (1) holds b; b's table (2) holds c.
  EXPECT_TRUE(t.all_rows(0, "$", 0)[0].cells[0].open);
  EXPECT_TRUE(t.all_rows(t.at({"a"}), "$.a", 1)[0].cells[0].open);
  EXPECT_FALSE(t.all_rows(t.at({"a", "b"}), "$.a.b", 2)[0].cells[0].open);

  // One click closes the open-by-default value; another opens it again.
  EXPECT_FALSE(t.model.toggle("$.a", 0));
  EXPECT_FALSE(t.all_rows(0, "$", 0)[0].cells[0].open);
  EXPECT_TRUE(t.model.toggle("$.a", 0));
  EXPECT_TRUE(t.all_rows(0, "$", 0)[0].cells[0].open);
  // One click opens the deep one; another closes it.
  EXPECT_TRUE(t.model.toggle("$.a.b.c", 2));
  EXPECT_TRUE(t.model.is_open("$.a.b.c", 2));
  EXPECT_FALSE(t.model.toggle("$.a.b.c", 2));
  EXPECT_FALSE(t.model.is_open("$.a.b.c", 2));
}

// Only the marker from toggling $.a carries over, so $.a stays closed in the new model. $.b, a
// path new to it, falls back to its depth default and is open.
TEST(TableModel, MarkersCarryToTheNextDocument) {
  Table before(R"({"a":{"x":1}})");
  before.model.toggle("$.a", 0);
  Table after(R"({"a":{"x":2},"b":{}})");
  after.model.carry_markers_from(before.model);
  EXPECT_FALSE(after.model.is_open("$.a", 0));
  EXPECT_TRUE(after.model.is_open("$.b", 0));
}

// objects(2) gives [{"i":0},{"i":1}]; the leading comma is added only after the first element.
std::string objects(int n) {
  std::string out = "[";
  for (int i = 0; i < n; ++i) out += (i ? "," : "") + std::string("{\"i\":") + std::to_string(i) + "}";
  return out + "]";
}

std::string numbers(int n) {
  std::string out = "[";
  for (int i = 0; i < n; ++i) out += (i ? "," : "") + std::to_string(i);
  return out + "]";
}

// At depth 2 a 100-object array starts as Collapsed with total 100 and yields no rows until
// show_all on its path turns it into a full Grid. The same node asked for at depth 1, or a
// 40-object array at depth 2, is a Grid at once.
TEST(TableModel, DeepArrayOfManyObjectsStartsCollapsed) {
  Table t("{\"o\":{\"list\":" + objects(100) + "}}");
  const NodeId list = t.at({"o", "list"});
  TableShape s = t.model.shape(list, "$.o.list", 2);
  EXPECT_EQ(s.form, TableForm::Collapsed);
  EXPECT_EQ(s.total, 100u);
  EXPECT_TRUE(t.all_rows(list, "$.o.list", 2).empty());
  t.model.show_all("$.o.list");
  s = t.model.shape(list, "$.o.list", 2);
  EXPECT_EQ(s.form, TableForm::Grid);
  EXPECT_EQ(s.rows, 100u);
  EXPECT_EQ(t.all_rows(list, "$.o.list", 2).size(), 100u);
  // Not deep enough, or not big enough: a grid at once.
  EXPECT_EQ(t.model.shape(list, "$.x", 1).form, TableForm::Grid);
  Table small("{\"o\":{\"list\":" + objects(40) + "}}");
  EXPECT_EQ(small.model.shape(small.at({"o", "list"}), "$.o.list", 2).form, TableForm::Grid);
}

// At depth 2 a 45-value list is limited to its first 40 rows (indices 0 to 39) while total still
// reports 45. show_all lifts the limit for that path.
TEST(TableModel, DeepListOfManyValuesShowsItsFirst40Rows) {
  Table t("{\"o\":{\"list\":" + numbers(45) + "}}");
  const NodeId list = t.at({"o", "list"});
  TableShape s = t.model.shape(list, "$.o.list", 2);
  EXPECT_EQ(s.form, TableForm::List);
  EXPECT_TRUE(s.limited);
  EXPECT_EQ(s.rows, 40u);
  EXPECT_EQ(s.total, 45u);
  auto r = t.all_rows(list, "$.o.list", 2);
  ASSERT_EQ(r.size(), 40u);
  EXPECT_EQ(r.back().index, 39u);
  t.model.show_all("$.o.list");
  s = t.model.shape(list, "$.o.list", 2);
  EXPECT_FALSE(s.limited);
  EXPECT_EQ(t.all_rows(list, "$.o.list", 2).size(), 45u);
  // At depth 0 and 1 a list is never limited.
  EXPECT_FALSE(t.model.shape(list, "$.y", 1).limited);
}

// Columns are a, b, c, d. A window of row 1 and columns 1 to 2 gives row {"c":30,"a":10} as b
// missing and c 30. A row start of 3 equals the row count and gives no rows, and a column start of
// 9 is past the four columns and gives none.
TEST(TableModel, RowWindowsAndColumnWindows) {
  Table t(R"([{"a":1,"b":2,"c":3},{"c":30,"a":10},{"d":4}])");
  auto r = t.model.rows(0, "$", 0, 1, 1, 1, 2);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].index, 1u);
  EXPECT_EQ(texts(r[0]), (Texts{"—", "30"}));
  auto names = t.model.column_names(0, 2, 10);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()), (Texts{"c", "d"}));
  EXPECT_TRUE(t.model.rows(0, "$", 0, 3, 10, 0, 10).empty());
  EXPECT_TRUE(t.model.column_names(0, 9, 10).empty());
}

// Record 0 has keys 0k0 to 0k99999 and record 1 has 1k0 to 1k99999, so column 99999 is 0k99999 and
// column 100000 is 1k0. A two-column window there shows 99999 with a missing cell, then a missing
// cell with 0.
TEST(TableModel, WideRecordsAreLookedUpByTheirWindowOnly) {
  // Two records of 100,000 distinct names each: 200,000 columns.
  std::string json = "[";
  for (int r = 0; r < 2; ++r) {
    json += r ? ",{" : "{";
    for (int k = 0; k < 100'000; ++k) json += (k ? ",\"" : "\"") + std::to_string(r) + "k" + std::to_string(k) + "\":" + std::to_string(k);
    json += "}";
  }
  json += "]";
  Table t(json);
  TableShape s = t.model.shape(0, "$", 0);
  EXPECT_EQ(s.columns, 200'000u);
  auto r = t.model.rows(0, "$", 0, 0, 2, 99'999, 2);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(texts(r[0]), (Texts{"99999", "—"}));
  EXPECT_EQ(texts(r[1]), (Texts{"—", "0"}));
}

// Unlike the 49-unit case, a 10,000,000-character string keeps its full length but is marked cut.
// Its text stays within kTableCellTextUnits plus a few bytes for quotes and the cut mark.
TEST(TableModel, HugeStringsCarryABoundedText) {
  const std::string big(10'000'000, 'q');
  Table t("[\"" + big + "\"]");
  TableCell c = t.all_rows(0, "$", 0)[0].cells[0];
  EXPECT_EQ(c.length, 10'000'000u);
  EXPECT_TRUE(c.clamped);
  EXPECT_TRUE(c.cut);
  EXPECT_LT(c.text.size(), kTableCellTextUnits + 8);
}

// A million nested arrays: the root table shows one row whose single cell is the next array,
// counted as [1] with path $[0]. Nothing deeper is read for this table.
TEST(TableModel, MillionDeepDocumentShowsTableByTable) {
  constexpr int kDepth = 1'000'000;
  std::string json(kDepth, '[');
  json.append(kDepth, ']');
  Table t(json);
  auto r = t.all_rows(0, "$", 0);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(texts(r[0]), (Texts{"[1]"}));
  EXPECT_EQ(r[0].cells[0].path, "$[0]");
}

}  // namespace
}  // namespace quillon
