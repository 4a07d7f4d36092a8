// The stats and table calls as the page drives them: a stored document, its
// figures, a table model opened over it, a nested table, a toggle, "show all"
// and the errors for unknown ids.
#include <gtest/gtest.h>

#include <string>

#include "core/api/call_table.h"
#include "core/api/document_store.h"
#include "core/document/parse.h"

namespace quillon {
namespace {

// The store lasts for the whole test, so documents and tables opened by one call stay usable by
// the next.
class ViewCalls : public ::testing::Test {
 protected:
  DocumentStore store;

  // Parses the text through parse_document and returns its id as a bare integer string for later
  // args.
  std::string add(std::string_view json) {
    CallOutput out = call("parse_document", "", json, store);
    EXPECT_TRUE(out.ok) << out.error;
    auto answer = parse_json(out.json);
    const Document& a = answer.value();
    auto id = a.find(a.root(), "documentId");
    // The answer may name the id "documentId" or "id"; both are accepted.
    if (!id) id = a.find(a.root(), "id");
    return std::to_string(static_cast<long long>(a.number(*id)));
  }
  // Runs a call with no body, records a failure if it is not ok, and returns its JSON answer.
  std::string ok(std::string_view name, const std::string& args) {
    CallOutput out = call(name, args, "", store);
    EXPECT_TRUE(out.ok) << name << ": " << out.error;
    return out.json;
  }
};

// For {"a":[1,"xy",null,true],"b":{}} there are 7 values (root, a, its four items, b) and 2
// objects (root and b); stringLength counts the 2 characters of "xy", and averageDepth is written
// as a two-decimal string.
TEST_F(ViewCalls, StatsOfTheWorkedExampleAndOfAnEmptyRoot) {
  std::string doc = add(R"({"a":[1,"xy",null,true],"b":{}})");
  EXPECT_EQ(ok("document_stats", "{\"documentId\":" + doc + "}"),
            R"({"stats":{"totalKeys":2,"totalValues":7,"maxDepth":2,"arrayCount":1,"objectCount":2,)"
            R"("stringCount":1,"numberCount":1,"booleanCount":1,"nullCount":1,"stringLength":2,)"
            R"("valueTypes":[{"type":"object","count":2},{"type":"array","count":1},{"type":"number","count":1},)"
            R"({"type":"string","count":1},{"type":"null","count":1},{"type":"boolean","count":1}],)"
            R"("averageDepth":"0.29","complexity":"low"}})");
  // A primitive root has no figures, so stats is null; an unknown id fails the call.
  EXPECT_EQ(ok("document_stats", "{\"documentId\":" + add("0") + "}"), R"({"stats":null})");
  EXPECT_FALSE(call("document_stats", R"({"documentId":999})", "", store).ok);
}

TEST_F(ViewCalls, TableOpensTogglesAndShowsAll) {
  // The two rows' keys join into three columns, a, b and c, in the order they are first seen.
  std::string doc = add(R"([{"a":1,"b":{"c":[1,2]}},{"b":null,"c":"x"}])");
  std::string opened = ok("table_open", "{\"documentId\":" + doc + "}");
  EXPECT_NE(opened.find(R"("grid":{"columns":3,"rows":2})"), std::string::npos) << opened;
  EXPECT_NE(opened.find(R"("root":{"form":"grid","total":2,"rows":2,"limited":false,"columns":3,"columnNames":["a","b","c"]})"),
            std::string::npos)
      << opened;
  // Takes the text between the first ':' and the first ',', which holds only while the table id is
  // the first field of the answer.
  const std::string table = opened.substr(opened.find(':') + 1, opened.find(',') - opened.find(':') - 1);
  // Row 0's b is an object of one key, open by default; row 1 has no "a", so that cell is marked
  // missing; "x" is shown quoted with length 1.
  std::string rows = ok("table_rows", "{\"tableId\":" + table + R"(,"node":0,"path":"$","depth":0,"from":0,"count":10})");
  EXPECT_NE(rows.find(R"("kind":"object","count":1,"open":true,"path":"$[0].b")"), std::string::npos) << rows;
  EXPECT_NE(rows.find(R"({"node":)"), std::string::npos);
  EXPECT_NE(rows.find(R"("missing":true)"), std::string::npos) << rows;
  EXPECT_NE(rows.find(R"("text":"\"x\"","length":1,"clamped":false,"cut":false)"), std::string::npos) << rows;

  // Toggling an open path closes it, and the next table_rows shows it closed, so the table keeps
  // open state between calls.
  EXPECT_EQ(ok("table_toggle", "{\"tableId\":" + table + R"(,"path":"$[0].b","depth":0})"), R"({"open":false})");
  rows = ok("table_rows", "{\"tableId\":" + table + R"(,"node":0,"path":"$","depth":0,"from":0,"count":1})");
  EXPECT_NE(rows.find(R"("open":false,"path":"$[0].b")"), std::string::npos) << rows;
  EXPECT_EQ(ok("table_show_all", "{\"tableId\":" + table + R"(,"path":"$.x"})"), "null");
  // Columns from index 1 with count 5 give only b and c, since only two of the three remain.
  EXPECT_EQ(ok("table_columns", "{\"tableId\":" + table + R"(,"node":0,"from":1,"count":5})"), R"({"names":["b","c"]})");

  // A node beyond the document, a closed table.
  EXPECT_FALSE(call("table_shape", "{\"tableId\":" + table + R"(,"node":99999,"path":"$","depth":0})", "", store).ok);
  EXPECT_EQ(ok("table_close", "{\"tableId\":" + table + "}"), "null");
  // Once closed, the table id is unknown to later calls.
  EXPECT_FALSE(call("table_rows", "{\"tableId\":" + table + R"(,"node":0,"path":"$","depth":0,"from":0,"count":1})", "", store).ok);
}

TEST_F(ViewCalls, TableLoadAnswersSeveralTablesInOneCall) {
  std::string doc = add(R"([{"a":1,"b":{"c":[1,2]}},{"b":null,"c":"x"}])");
  std::string opened = ok("table_open", "{\"documentId\":" + doc + "}");
  const std::string table = opened.substr(opened.find(':') + 1, opened.find(',') - opened.find(':') - 1);
  // The nested value $[0].b, named by the node its cell gives.
  const std::string root_rows = ok("table_rows", "{\"tableId\":" + table + R"(,"node":0,"path":"$","depth":0,"from":0,"count":1})");
  // Finds the path of $[0].b, then looks back for the nearest {"node": before it; the 8 skipped
  // characters are that prefix, which leaves the node id up to the next comma.
  const std::size_t cell = root_rows.rfind(R"({"node":)", root_rows.find(R"("path":"$[0].b")"));
  const std::string b_node = root_rows.substr(cell + 8, root_rows.find(',', cell) - cell - 8);
  // Two tables in one call: root rows from 1 limited to column c (from 2, count 1), and the nested
  // b at depth 1 with its shape asked for.
  std::string loaded = ok("table_load", "{\"tableId\":" + table + R"(,"tables":[)"
                          R"({"node":0,"path":"$","depth":0,"from":1,"count":5,"columnFrom":2,"columnCount":1},)"
                          R"({"node":)" + b_node + R"(,"path":"$[0].b","depth":1,"shape":true,"from":0,"count":80}]})");
  EXPECT_NE(loaded.find(R"({"rows":[{"index":1,"cells":[{"node":)"), std::string::npos) << loaded;
  EXPECT_NE(loaded.find(R"("text":"\"x\"")"), std::string::npos) << loaded;
  // An object table has one row per key and no columns, so the shape reports 0 columns and no
  // names.
  EXPECT_NE(loaded.find(R"({"shape":{"form":"object","total":1,"rows":1,"limited":false,"columns":0,"columnNames":[]},)"
                        R"("rows":[{"index":0,"key":"c","cells":[{"node":)"),
            std::string::npos)
      << loaded;
  EXPECT_NE(loaded.find(R"("kind":"array","count":2,"open":true,"path":"$[0].b.c")"), std::string::npos) << loaded;

  // A table named wrongly fails the whole call.
  EXPECT_FALSE(call("table_load", "{\"tableId\":" + table + R"(,"tables":[{"node":99999,"path":"$","depth":0}]})", "", store).ok);
  // A table entry without "path" fails the call; an empty list succeeds with an empty list.
  EXPECT_FALSE(call("table_load", "{\"tableId\":" + table + R"(,"tables":[{"node":0,"depth":0}]})", "", store).ok);
  EXPECT_EQ(ok("table_load", "{\"tableId\":" + table + R"(,"tables":[]})"), R"({"tables":[]})");
}

TEST_F(ViewCalls, TableLoadKeepsTheWholeAnswerBounded) {
  std::string many = "[";
  for (int i = 0; i < 3000; ++i) many += (i ? ",{\"i\":" : "{\"i\":") + std::to_string(i) + "}";
  many += "]";
  std::string opened = ok("table_open", "{\"documentId\":" + add(many) + "}");
  const std::string table = opened.substr(opened.find(':') + 1, opened.find(',') - opened.find(':') - 1);
  const std::string grid = R"({"node":0,"path":"$","depth":0,"from":0,"count":2000})";
  std::string loaded = ok("table_load", "{\"tableId\":" + table + R"(,"tables":[)" + grid + "," + grid + "," + grid + "]}");
  // Counts row starts ({"index":) from the first one at or after `from` up to `to`.
  auto rows_in = [&](std::size_t from, std::size_t to) {
    std::size_t n = 0;
    for (std::size_t at = loaded.find(R"({"index":)", from); at < to; at = loaded.find(R"({"index":)", at + 1)) ++n;
    return n;
  };
  // Each table's answer starts with {"rows":, so the second and third starts bound the first two
  // tables.
  const std::size_t second = loaded.find(R"({"rows":)", 1 + loaded.find(R"({"rows":)"));
  const std::size_t third = loaded.find(R"({"rows":)", second + 1);
  // 2,000 + 2,000 fill the budget; the third table still gets a row to go on from.
  EXPECT_EQ(rows_in(0, second), 2000u);
  EXPECT_EQ(rows_in(second, third), 2000u);
  EXPECT_EQ(rows_in(third, std::string::npos), 1u);
}

// A string root makes a "value" form and no grid banner.
TEST_F(ViewCalls, TableOfAPrimitiveRootHasNoGridBanner) {
  std::string opened = ok("table_open", "{\"documentId\":" + add("\"lone\"") + "}");
  EXPECT_NE(opened.find(R"("grid":null,"root":{"form":"value")"), std::string::npos) << opened;
}

}  // namespace
}  // namespace quillon
