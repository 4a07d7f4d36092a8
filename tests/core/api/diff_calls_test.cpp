// The diff call as the page drives it: both texts as arguments, or named by
// the versions the host holds, so two big texts never travel as arguments.
#include <gtest/gtest.h>

#include <string>

#include "core/api/call_table.h"
#include "core/api/document_store.h"
#include "core/document/parse.h"

namespace quillon {
namespace {

std::string held_id(DocumentStore& store, std::string_view text) {
  CallOutput held = call("hold_text", "", text, store);
  EXPECT_TRUE(held.ok) << held.error;
  auto answer = parse_json(held.json);
  return std::to_string(static_cast<long long>(answer.value().number(*answer.value().find(0, "textId"))));
}

TEST(DiffCalls, TextsByArgumentOrByHeldVersionGiveTheSameAnswer) {
  DocumentStore store;
  CallOutput by_text = call("diff_json", R"({"left":"{\"a\":1}","right":"{\"a\":2,\"b\":true}"})", "", store);
  ASSERT_TRUE(by_text.ok) << by_text.error;
  EXPECT_NE(by_text.json.find(R"("counts":{"added":1,"removed":0,"modified":1})"), std::string::npos) << by_text.json;

  const std::string left = held_id(store, R"({"a":1})");
  const std::string right = held_id(store, R"({"a":2,"b":true})");
  CallOutput by_id = call("diff_json", "{\"leftTextId\":" + left + ",\"rightTextId\":" + right + "}", "", store);
  ASSERT_TRUE(by_id.ok) << by_id.error;
  EXPECT_EQ(by_id.json, by_text.json);
  // One side of each kind works too.
  CallOutput mixed = call("diff_json", "{\"left\":\"{\\\"a\\\":1}\",\"rightTextId\":" + right + "}", "", store);
  EXPECT_EQ(mixed.json, by_text.json);
}

TEST(DiffCalls, AMissingSideOrAReleasedTextIsAnError) {
  DocumentStore store;
  EXPECT_FALSE(call("diff_json", R"({"left":"{}"})", "", store).ok);
  const std::string left = held_id(store, "[1]");
  ASSERT_TRUE(call("release_text", "{\"textId\":" + left + "}", "", store).ok);
  // The page then sends the text again.
  EXPECT_EQ(call("diff_json", "{\"leftTextId\":" + left + ",\"right\":\"[]\"}", "", store).error, kUnknownText);
}

TEST(DiffCalls, TheFirstEntriesThenAnyRangeOfTheSameComparison) {
  DocumentStore store;
  const std::string left = held_id(store, "[1,2,3,4,5]");
  const std::string right = held_id(store, "[1,0,3,0,5,6]");
  const std::string sides = "\"leftTextId\":" + left + ",\"rightTextId\":" + right;
  CallOutput first = call("diff_json", "{" + sides + ",\"limit\":1}", "", store);
  ASSERT_TRUE(first.ok) << first.error;
  // The first entry only; the counts and summary stay whole.
  EXPECT_NE(first.json.find(R"("entries":[{"path":"[1]","type":"modified","left":2,"right":0}],"counts":{"added":1,"removed":0,"modified":2},"summary":"3 differences found"})"), std::string::npos) << first.json;

  CallOutput page = call("diff_entries", "{" + sides + ",\"from\":1,\"count\":5}", "", store);
  ASSERT_TRUE(page.ok) << page.error;
  EXPECT_EQ(page.json, R"({"from":1,"total":3,"entries":[{"path":"[3]","type":"modified","left":4,"right":0},{"path":"[5]","type":"added","value":6}]})");
  EXPECT_EQ(call("diff_entries", "{" + sides + ",\"from\":9}", "", store).json, R"({"from":9,"total":3,"entries":[]})");

  // A released side is not answered from the kept comparison.
  ASSERT_TRUE(call("release_text", "{\"textId\":" + right + "}", "", store).ok);
  EXPECT_EQ(call("diff_entries", "{" + sides + "}", "", store).error, kUnknownText);
  // Nor is an invalid one paged.
  EXPECT_FALSE(call("diff_entries", R"({"left":"[","right":"[]"})", "", store).ok);
}

TEST(DiffCalls, ClippedEntriesCarryALongValuesFirst64UnitsAndTheWholeOneStaysAskable) {
  DocumentStore store;
  const std::string long_text(100, 'x');
  // 62 ASCII characters, then a character outside the BMP (two units) that would straddle unit 64.
  const std::string straddling = std::string(62, 'y') + "\xF0\x9F\x98\x80" + "z";
  const std::string left = held_id(store, "{\"short\":1,\"long\":\"a\",\"gone\":[\"" + long_text + "\"],\"emoji\":1}");
  const std::string right = held_id(store, "{\"short\":2,\"long\":\"" + long_text + "\",\"emoji\":\"" + straddling + "\"}");
  const std::string sides = "\"leftTextId\":" + left + ",\"rightTextId\":" + right;

  CallOutput clipped = call("diff_json", "{" + sides + ",\"clipped\":true}", "", store);
  ASSERT_TRUE(clipped.ok) << clipped.error;
  const std::string quote_x = "\\\"" + std::string(63, 'x');  // the value's quote, then 63 of its 100 x
  for (const std::string& expected : {
           std::string(R"({"path":"short","type":"modified","left":1,"right":2})"),
           // Only the long side is clipped.
           R"({"path":"long","type":"modified","left":"a","rightText":")" + quote_x + "\"}",
           R"({"path":"gone","type":"removed","valueText":"[)" + quote_x.substr(0, 64) + "\"}",
           // The surrogate pair is left out whole rather than split.
           R"({"path":"emoji","type":"modified","left":1,"rightText":"\")" + std::string(62, 'y') + "\"}",
       }) {
    EXPECT_NE(clipped.json.find(expected), std::string::npos) << expected << "\nin " << clipped.json;
  }

  // The same entry unclipped is whole, and counts never change.
  CallOutput whole = call("diff_entries", "{" + sides + ",\"from\":1,\"count\":1}", "", store);
  ASSERT_TRUE(whole.ok) << whole.error;
  EXPECT_EQ(whole.json, R"({"from":1,"total":4,"entries":[{"path":"long","type":"modified","left":"a","right":")" + long_text + "\"}]}");
  CallOutput page = call("diff_entries", "{" + sides + ",\"from\":1,\"count\":1,\"clipped\":true}", "", store);
  EXPECT_EQ(page.json, R"({"from":1,"total":4,"entries":[{"path":"long","type":"modified","left":"a","rightText":")" + quote_x + "\"}]}");
}

}  // namespace
}  // namespace quillon
