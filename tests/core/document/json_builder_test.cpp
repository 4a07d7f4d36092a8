/*
 * Drives JsonBuilder through chained calls and compares the text it gives for separators, string
 * escapes, number formatting, and raw or document values inserted as they stand.
 */
#include "core/document/json_builder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/document/parse.h"

namespace quillon {
namespace {

TEST(JsonBuilder, PutsCommasAndColonsThroughNestedContainers) {
  JsonBuilder b;
  b.begin_object().field("a", 1).key("list").begin_array();
  b.number(1).begin_object().end().begin_array().end().string("x").null();
  b.end().field("nested", true).key("o").begin_object().field("k", nullptr).end().end();
  // Every begin was matched by an end, so the depth is back to zero before take hands over the
  // text.
  EXPECT_EQ(b.depth(), 0u);
  EXPECT_EQ(b.take(), R"({"a":1,"list":[1,{},[],"x",null],"nested":true,"o":{"k":null}})");

  JsonBuilder empty;
  empty.begin_array().end();
  EXPECT_EQ(empty.take(), "[]");
}

TEST(JsonBuilder, EscapesStringsAndKeysLikeTheWriter) {
  JsonBuilder b;
  b.begin_object().field("q\"\\\n", std::string("tab\there \x01 \xed\xa0\x80")).end();
  EXPECT_EQ(b.text(), R"({"q\"\\\n":"tab\there \u0001 \ud800"})");
  // What it writes reads back.
  EXPECT_TRUE(parse_json(b.text()).ok());
}

TEST(JsonBuilder, NumbersInNumberTextAndWholeNumbersExactly) {
  JsonBuilder b;
  b.begin_array().number(1.5e-7).number(1e21).number(-0.0).number(0.1);
  b.number(std::numeric_limits<std::uint64_t>::max()).number(std::int64_t{-3}).boolean(false).end();
  // Negative zero is written as 0 and 1e21 as 1e+21, while the unsigned maximum keeps all its
  // digits.
  EXPECT_EQ(b.take(), "[1.5e-7,1e+21,0,0.1,18446744073709551615,-3,false]");
}

TEST(JsonBuilder, RawJsonValuesAndDocumentValuesGoInAsTheyStand) {
  auto doc = parse_json(R"({"x": [1, 12345678901234567890, "s"]})");
  ASSERT_TRUE(doc.ok());
  JsonBuilder b;
  b.begin_object().raw_field("raw", R"({"k":[1]})").key("value").value(doc.value(), doc.value().root());
  b.field("text", std::optional<std::string>()).field("given", std::optional<std::string>("t")).end();
  EXPECT_EQ(b.take(), R"({"raw":{"k":[1]},"value":{"x":[1,12345678901234567890,"s"]},"text":null,"given":"t"})");
  EXPECT_EQ(json_object_with("path", "/tmp/a \"b\""), R"({"path":"/tmp/a \"b\""})");
}

}  // namespace
}  // namespace quillon
