#include "core/document/reformat.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/document/parse.h"
#include "core/document/write.h"
#include "tests/core/document/corpus_file.h"

namespace quillon {
namespace {

// The writer's text of the parsed Document is the reference: reformatting
// must give the same bytes in both layouts, and the root's kind.
void expect_same_as_document(const std::string& text) {
  auto parsed = parse_json(text);
  ASSERT_TRUE(parsed.ok()) << text;
  const Document& doc = parsed.value();
  for (Layout layout : {Layout::Compact, Layout::Indented}) {
    PodArray<char> out;
    Kind root;
    ASSERT_TRUE(reformat_json(text, layout, out, root, std::size_t{1} << 30)) << text;
    EXPECT_EQ(std::string(view_of(out)), write_json(doc, doc.root(), layout)) << text;
    EXPECT_EQ(root, doc.kind(doc.root())) << text;
  }
}

TEST(Reformat, WritesWhatTheDocumentWrites) {
  const char* cases[] = {
      // member order: index names first, ascending; repeats keep the first
      // place and the last value
      R"({"b":1,"2":2,"a":3,"0":4,"10":5,"01":6,"4294967295":7,"4294967294":8})",
      R"({"a":1,"b":2,"a":3})",
      R"({"a":{"x":1,"x":[1,{"y":2,"y":3}]},"b":2,"a":{"z":0}})",
      R"({"3":"c","1":"a","2":"b","1":"A"})",
      R"({"a\u0062":1,"ab":2,"\u0030":3})",
      R"([{"k":1,"k":2},{"1":1,"0":0},[],{}])",
      // numbers: the writer's number text, or the kept text
      R"([0,-0,-0.0,1.50,1e2,0.0000001,0.000001,0.00001230,1E-7,-5e-324,2.5e+3,123456789012345])",
      R"([12345678901234567890,1234567890123456,1e400,-1e400,0.1,3.14,100,1.0000000000000002])",
      // strings: escapes written again, unpaired surrogates as \u, others as they are
      R"(["","plain","a\"b\\c","\/","\u0000\u001f","\ud800","\udc00x","\ud83d\ude00","é\u00e9","\u2028"])",
      "[\"\xed\x9f\xbf\", \"tab\\tnew\\nline\"]",
      // roots and white space
      "  42 ",
      "\"text\"",
      "true",
      "null",
      "{ \"deep\" : [ [ [ { \"x\" : [ ] } ] ] ] }\n",
  };
  for (const char* text : cases) expect_same_as_document(text);
}

TEST(Reformat, ObjectsOfManyMembers) {
  // Past a handful of members repeats are found by sorting, not pairwise.
  std::string text = "{";
  for (int i = 0; i < 300; ++i) {
    if (i) text += ',';
    text += "\"k" + std::to_string(i % 97) + "\":" + std::to_string(i);
    if (i % 7 == 0) text += ",\"" + std::to_string(1000 - i) + "\":" + std::to_string(i);
  }
  text += "}";
  expect_same_as_document(text);
}

TEST(Reformat, CorpusFiles) {
  const std::filesystem::path corpus(QUILLON_CORPUS_DIR);
  if (!std::filesystem::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  for (const char* name : {"twitter.json", "citm_catalog.json", "canada.json"})
    expect_same_as_document(read_file(corpus / "bench" / name));
  // Every parser test: what parses is written alike, the rest is refused.
  for (const auto& entry : std::filesystem::directory_iterator(corpus / "JSONTestSuite" / "test_parsing")) {
    const std::string text = read_file(entry.path());
    if (parse_json(text).ok()) {
      expect_same_as_document(text);
    } else {
      PodArray<char> out;
      Kind root;
      EXPECT_FALSE(reformat_json(text, Layout::Indented, out, root, std::size_t{1} << 30)) << entry.path();
    }
  }
}

TEST(Reformat, GivesUpOnInvalidTextAndOversizedOutput) {
  PodArray<char> out;
  Kind root;
  for (const char* text : {"", "{", "[1,]", "{\"a\" 1}", "[1] x", "\"\\x\""})
    EXPECT_FALSE(reformat_json(text, Layout::Compact, out, root, 1 << 20)) << text;
  // Indented, deep nesting grows with the square of the depth.
  std::string deep = std::string(3000, '[') + std::string(3000, ']');
  EXPECT_FALSE(reformat_json(deep, Layout::Indented, out, root, 1 << 20));
  ASSERT_TRUE(reformat_json(deep, Layout::Compact, out, root, 1 << 20));
  EXPECT_EQ(std::string(view_of(out)), deep);
}

}  // namespace
}  // namespace quillon
