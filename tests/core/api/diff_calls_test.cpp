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

}  // namespace
}  // namespace quillon
