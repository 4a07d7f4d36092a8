// The galaxy call as the page drives it: a document and a depth in, the graph out.
#include <gtest/gtest.h>

#include <string>

#include "core/api/call_table.h"
#include "core/api/document_store.h"
#include "core/document/parse.h"
#include "tests/core/api/stored_document.h"

namespace quillon {
namespace {

using test::add_document;

// The depth is spliced in as raw JSON text, so tests can send fractions, negatives and strings.
CallOutput galaxy(DocumentStore& store, const std::string& document_id, const std::string& depth) {
  return call("galaxy_graph", "{\"documentId\":" + document_id + ",\"depth\":" + depth + "}", "", store);
}

TEST(GalaxyCalls, AnswersNodesLinksAndStatistics) {
  DocumentStore store;
  // Nodes are numbered in a depth-first walk, so a's items come before b. Array items are named
  // [i], and leaves carry their JSON text, with the inner quote escaped.
  CallOutput out = galaxy(store, add_document(store, R"({"a":[10,"x\"y"],"b":null})"), "5");
  ASSERT_TRUE(out.ok) << out.error;
  EXPECT_EQ(out.json,
            R"({"totalNodes":5,"shownNodes":5,"capped":false,"nodes":[)"
            R"({"id":"node_0","name":"root","type":"root","path":"$","depth":0,"childCount":2},)"
            R"({"id":"node_1","name":"a","type":"array","path":"$.a","depth":1,"childCount":2},)"
            R"({"id":"node_2","name":"[0]","type":"number","path":"$.a[0]","depth":2,"childCount":0,"valueText":"10","valueLabel":"10"},)"
            R"({"id":"node_3","name":"[1]","type":"string","path":"$.a[1]","depth":2,"childCount":0,"valueText":"\"x\"y\"","valueLabel":"\"x\"y\""},)"
            R"({"id":"node_4","name":"b","type":"null","path":"$.b","depth":1,"childCount":0,"valueText":"null","valueLabel":"null"}],)"
            R"("links":[{"source":"node_0","target":"node_1","key":"a"},{"source":"node_1","target":"node_2","key":"[0]"},)"
            R"({"source":"node_1","target":"node_3","key":"[1]"},{"source":"node_0","target":"node_4","key":"b"}],)"
            R"("stats":{"totalNodes":5,"totalLinks":4,"maxDepth":2,"typeCounts":[{"type":"root","count":1},)"
            R"({"type":"array","count":1},{"type":"number","count":1},{"type":"string","count":1},{"type":"null","count":1}]}})");
}

TEST(GalaxyCalls, CapsAWideDocumentAndCountsItWhole) {
  DocumentStore store;
  std::string wide = "[0";
  // The text has 6000 zeros, so totalNodes is 6001 with the root. Only 5000 nodes are shown, and
  // stats count the shown part: 5000 nodes joined by 4999 links.
  for (int i = 1; i < 6000; ++i) wide += ",0";
  wide += "]";
  CallOutput out = galaxy(store, add_document(store, wide), "1");
  ASSERT_TRUE(out.ok) << out.error;
  EXPECT_EQ(out.json.rfind(R"({"totalNodes":6001,"shownNodes":5000,"capped":true,)", 0), 0u);
  EXPECT_NE(out.json.find(R"("stats":{"totalNodes":5000,"totalLinks":4999,"maxDepth":1,)"), std::string::npos);
}

TEST(GalaxyCalls, RefusesBadDepthsAndUnknownDocuments) {
  DocumentStore store;
  const std::string doc = add_document(store, "[1]");
  // Only whole numbers from 1 to 10 pass. 0 and 11 are out of range, 2.5 is a fraction, and "3" is
  // a string.
  for (const char* depth : {"0", "11", "2.5", "-1", "\"3\""}) {
    CallOutput out = galaxy(store, doc, depth);
    EXPECT_FALSE(out.ok) << depth;
  }
  EXPECT_EQ(galaxy(store, doc, "11").error, "depth must be a whole number from 1 to 10");
  // An id never added to the store fails with the message "Unknown document".
  CallOutput unknown = galaxy(store, "987654", "3");
  EXPECT_FALSE(unknown.ok);
  EXPECT_EQ(unknown.error, "Unknown document");
  // 10 is the upper bound and is accepted.
  EXPECT_TRUE(galaxy(store, doc, "10").ok);
}

}  // namespace
}  // namespace quillon
