/*
 * Tests the table of core calls: how it lists itself, how call() checks arguments against each
 * entry's declared list before any handler runs, and how Args reads typed values from a parsed
 * document. call() takes a name, an arguments JSON text, a body and a DocumentStore, and answers
 * with a CallOutput that holds either JSON or an error. A failed check names the call and the
 * argument, with a fixed phrase for each declared type, such as a whole number of 0 or more for a
 * count.
 */
#include "core/api/call_table.h"

#include <gtest/gtest.h>

#include <string>

#include "core/api/document_store.h"
#include "core/document/parse.h"

namespace quillon {
namespace {

TEST(CallTable, EveryCallIsListedWithItsDeclaredArguments) {
  DocumentStore documents;
  // list_calls needs no arguments and returns a JSON array with one object per table entry, each
  // giving its name, summary and declared arguments.
  CallOutput out = call("list_calls", "", "", documents);
  ASSERT_TRUE(out.ok) << out.error;
  auto listing = parse_json(out.json);
  ASSERT_TRUE(listing.ok());
  const Document& d = listing.value();
  // The listing's root array has as many elements as the table, so no call is left out.
  ASSERT_EQ(d.size(d.root()), call_table().size());
  EXPECT_NE(out.json.find(R"({"name":"list_calls","summary":"Lists every core call with its arguments and summary","args":[]})"),
            std::string::npos);
  EXPECT_NE(out.json.find(R"("name":"tree_rows",)"), std::string::npos);
  EXPECT_NE(out.json.find(R"({"name":"treeId","type":"count","required":true})"), std::string::npos);
  // Sorted by name, so a lookup finds each one.
  for (const CallEntry& entry : call_table()) EXPECT_EQ(find_call(entry.name), &entry) << entry.name;
}

TEST(CallTable, ArgumentsAreCheckedBeforeTheHandlerRuns) {
  DocumentStore documents;
  struct Case {
    const char* name;
    const char* args;
    const char* error;
  };
  // Checks run in order: arguments must be an object, each required key present and not null, each
  // value of its declared type; an unknown name fails before any of them.
  const Case cases[] = {
      {"tree_rows", "{}", "call tree_rows missing required key treeId"},
      {"tree_rows", R"({"treeId":null})", "call tree_rows missing required key treeId"},
      {"tree_rows", R"({"treeId":"1"})", "invalid args `treeId` for call `tree_rows`: expected a whole number of 0 or more"},
      {"tree_rows", R"({"treeId":1.5})", "invalid args `treeId` for call `tree_rows`: expected a whole number of 0 or more"},
      {"tree_rows", R"({"treeId":-1})", "invalid args `treeId` for call `tree_rows`: expected a whole number of 0 or more"},
      {"tree_toggle", R"({"treeId":1,"node":2,"expand":"yes"})", "invalid args `expand` for call `tree_toggle`: expected true or false"},
      {"tree_locate", R"({"treeId":1,"path":["$"]})", "invalid args `path` for call `tree_locate`: expected a string"},
      {"tree_rows", "[1]", "Call arguments must be a JSON object"},
      {"no_such_call", "{}", "Unknown core call: no_such_call"},
  };
  for (const Case& c : cases) {
    CallOutput out = call(c.name, c.args, "", documents);
    EXPECT_FALSE(out.ok) << c.name << ' ' << c.args;
    EXPECT_EQ(out.error, c.error) << c.args;
  }
  // Well-formed arguments reach the handler, which answers for the tree it does not know.
  EXPECT_EQ(call("tree_rows", R"({"treeId":1,"from":0})", "", documents).error, "Unknown tree");
}

TEST(CallTable, ADeclaredArgumentReadsThroughArgs) {
  auto doc = parse_json(R"({"s":"x","n":2.5,"c":3,"b":false,"z":null})");
  ASSERT_TRUE(doc.ok());
  Args args(doc.value());
  // Each accessor returns nullopt when the value has another type: 2.5 is a number but neither a
  // string nor a count, and 3 reads as a count.
  EXPECT_EQ(args.string("s"), "x");
  EXPECT_EQ(args.string("n"), std::nullopt);
  EXPECT_EQ(args.number("n"), 2.5);
  EXPECT_EQ(args.count("n"), std::nullopt);
  EXPECT_EQ(args.count("c"), 3u);
  EXPECT_EQ(args.boolean("b"), false);
  // A null value counts as absent.
  EXPECT_FALSE(args.has("z"));
  EXPECT_EQ(args.string_or("missing", "fallback"), "fallback");
}

}  // namespace
}  // namespace quillon
