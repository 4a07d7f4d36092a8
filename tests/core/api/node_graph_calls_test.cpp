// The node graph calls as the page drives them: open, search, close.
#include <gtest/gtest.h>

#include <string>

#include "core/api/call_table.h"
#include "core/api/document_store.h"
#include "core/document/parse.h"
#include "tests/core/api/stored_document.h"

namespace quillon {
namespace {

using test::add_document;

// Opening takes only a documentId; the answer names the new diagram by graphId.
CallOutput open_graph(DocumentStore& store, const std::string& document_id) {
  return call("node_graph_open", "{\"documentId\":" + document_id + "}", "", store);
}

// The graphId is read from the answer root and written as a whole number, ready to splice into
// later arguments.
std::string graph_id_of(const CallOutput& out) {
  auto answer = parse_json(out.json);
  const Document& a = answer.value();
  return std::to_string(static_cast<long long>(a.number(*a.find(a.root(), "graphId"))));
}

TEST(NodeGraphCalls, OpenAnswersTheWholeDiagram) {
  DocumentStore store;
  // The array t of objects becomes one table card whose columns are the union a, b, c, with
  // "empty" cells where a key is missing. The nested object in row 0, column b gets its own card
  // n2, joined by an edge from that cell's handle. The control character stays escaped in
  // valueText.
  CallOutput out = open_graph(store, add_document(store, R"({"s":"x\u0001y","t":[{"a":1,"b":{}},{"c":null}]})"));
  ASSERT_TRUE(out.ok) << out.error;
  const std::string expected =
      R"(,"totalCards":3,"partial":false,"cards":[)"
      R"({"id":"n0","kind":"object","path":"$","width":280,"height":56,"extraRows":0,"rows":[)"
      R"({"key":"s","keyShown":"s","kind":"primitive","valueText":"\"x\u0001y\"","valueType":"string","truncated":false},)"
      R"({"key":"t","keyShown":"t","kind":"nested","childCount":2,"handleId":"h-n0-1"}]},)"
      R"({"id":"n1","kind":"table","path":"$.t","width":436,"height":92,"extraRows":0,)"
      R"("columns":[{"name":"a","shown":"a"},{"name":"b","shown":"b"},{"name":"c","shown":"c"}],"extraColumns":0,)"
      R"("tableRows":[{"rowKey":"0","rowKeyShown":"0","cells":[)"
      R"({"kind":"primitive","valueText":"1","valueType":"number","truncated":false},)"
      R"({"kind":"nested","childCount":0,"handleId":"h-n1-r0-c1"},{"kind":"empty"}]},)"
      R"({"rowKey":"1","rowKeyShown":"1","cells":[{"kind":"empty"},{"kind":"empty"},)"
      R"({"kind":"primitive","valueText":"null","valueType":"null","truncated":false}]}]},)"
      R"({"id":"n2","kind":"object","path":"$.t[0].b","width":280,"height":28,"extraRows":0,"rows":[]}],)"
      R"("edges":[{"id":"e-n0-n1","source":"n0","sourceHandle":"h-n0-1","target":"n1"},)"
      R"({"id":"e-n1-n2","source":"n1","sourceHandle":"h-n1-r0-c1","target":"n2"}]})";
  // The comparison starts at the first comma, skipping the graphId, which is checked only as a
  // prefix.
  EXPECT_EQ(out.json.substr(out.json.find(',')), expected);
  EXPECT_EQ(out.json.rfind("{\"graphId\":", 0), 0u);
}

TEST(NodeGraphCalls, SearchNamesTheMarkedCardsAndCloseEndsTheDiagram) {
  DocumentStore store;
  std::string graph = graph_id_of(open_graph(store, add_document(store, R"({"a":{"name":"Ada"},"b":{"name":"Bob"}})")));
  auto search = [&](const std::string& query) {
    return call("node_graph_search", "{\"graphId\":" + graph + ",\"query\":\"" + query + "\"}", "", store);
  };
  // Search ignores case ("ADA" finds n1) and looks at keys as well as values ("name" marks both
  // cards). A blank query marks none.
  EXPECT_EQ(search("ADA").json, R"({"matches":["n1"]})");
  EXPECT_EQ(search("name").json, R"({"matches":["n1","n2"]})");
  EXPECT_EQ(search(" ").json, R"({"matches":[]})");
  // After close, both search and a second close fail, and search names the graph as unknown.
  EXPECT_TRUE(call("node_graph_close", "{\"graphId\":" + graph + "}", "", store).ok);
  CallOutput gone = search("ada");
  EXPECT_FALSE(gone.ok);
  EXPECT_EQ(gone.error, "Unknown graph");
  EXPECT_FALSE(call("node_graph_close", "{\"graphId\":" + graph + "}", "", store).ok);
}

TEST(NodeGraphCalls, UnknownOrReleasedDocuments) {
  DocumentStore store;
  CallOutput unknown = call("node_graph_open", R"({"documentId":987654})", "", store);
  EXPECT_FALSE(unknown.ok);
  EXPECT_EQ(unknown.error, "Unknown document");
  // A documentId sent as a string is refused.
  EXPECT_FALSE(call("node_graph_open", R"({"documentId":"1"})", "", store).ok);

  // A diagram whose document was released goes when the next one opens.
  std::string first = add_document(store, "[1]");
  std::string graph = graph_id_of(open_graph(store, first));
  // The store releases the document directly. The diagram outlives it until the next open, which
  // drops it, so searching it then fails.
  store.release(std::stoull(first));
  ASSERT_TRUE(open_graph(store, add_document(store, "[2]")).ok);
  EXPECT_FALSE(call("node_graph_search", "{\"graphId\":" + graph + ",\"query\":\"1\"}", "", store).ok);
}

}  // namespace
}  // namespace quillon
