/*
 * Checks how a parsed or built Document orders object members and keeps numbers, using
 * write_json's compact text as the yardstick. Keys that are array indices come first in numeric
 * order, the others follow in order of first appearance, and a repeated key keeps its first slot
 * but takes its last value.
 */
#include "core/document/document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document/parse.h"
#include "core/document/write.h"

namespace quillon {
namespace {

// Reads member names by position, so the list shows the stored order rather than the order in the
// source text.
std::vector<std::string> keys_of(const Document& d, NodeId object) {
  std::vector<std::string> keys;
  for (std::uint32_t i = 0; i < d.size(object); ++i) keys.emplace_back(d.key(object, i));
  return keys;
}

TEST(MemberOrder, IndexNamesFirstThenFirstAppearanceAndLastValueWins) {
  struct Case {
    const char* text;
    const char* compact;
  };
  const Case cases[] = {
      {R"({"a":1,"b":0,"a":2})", R"({"a":2,"b":0})"},
      {R"({"b":1,"10":2,"2":3})", R"({"2":3,"10":2,"b":1})"},
      // Not array indices: leading zero, sign, beyond 4294967294.
      {R"({"z":0,"007":1,"-1":2,"4294967295":3,"4294967294":4,"0":5})",
       R"({"0":5,"4294967294":4,"z":0,"007":1,"-1":2,"4294967295":3})"},
      {R"({"1":"a","x":1,"1":"b"})", R"({"1":"b","x":1})"},
      {R"({"a":{"k":1},"a":[2]})", R"({"a":[2]})"},
  };
  for (const auto& c : cases) {
    auto doc = parse_json(c.text);
    ASSERT_TRUE(doc.ok()) << c.text;
    EXPECT_EQ(write_json(doc.value(), 0, Layout::Compact), c.compact) << c.text;
  }
}

TEST(MemberOrder, LargeObjectsWithRepeatsKeepFirstPositions) {
  // Past the size where names are compared pairwise.
  std::string text = "{";
  // Each name k0..k19 appears twice, and the second pass (i from 20 to 39) gives k(i-20) the value
  // i, so k5 ends at 25 while keeping its first slot.
  for (int i = 0; i < 40; ++i) text += "\"k" + std::to_string(i % 20) + "\":" + std::to_string(i) + ",";
  text += "\"5\":true}";
  auto doc = parse_json(text);
  ASSERT_TRUE(doc.ok());
  const Document& d = doc.value();
  // Twenty distinct k-names plus "5", which as an index name takes slot 0 and moves every k-name
  // one place on.
  ASSERT_EQ(d.size(0), 21u);
  EXPECT_EQ(d.key(0, 0), "5");
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(d.key(0, i + 1), "k" + std::to_string(i));
    EXPECT_EQ(d.number(d.child(0, i + 1)), i + 20);
  }
}

TEST(DocumentBuilder, EventsBuildTheSameTreeAsTheParser) {
  DocumentBuilder b;
  b.begin_object();
  b.key("name");
  b.string("x");
  b.key("3");
  b.begin_array();
  b.number(1.5, "1.50");
  b.null_value();
  b.boolean(false);
  b.end_array();
  b.key("big");
  b.number(1e19, "10000000000000000001");
  b.key("nan");
  b.number(std::numeric_limits<double>::quiet_NaN());
  b.end_object();
  Document d = b.finish();
  // Key "3" is an index name and leads; the number given as "1.50" is written as 1.5, the large
  // one by its source digits, and NaN as null.
  EXPECT_EQ(write_json(d, 0, Layout::Compact),
            R"({"3":[1.5,null,false],"name":"x","big":10000000000000000001,"nan":null})");
  EXPECT_EQ(keys_of(d, 0), (std::vector<std::string>{"3", "name", "big", "nan"}));
  EXPECT_EQ(*d.find(0, "name"), d.child(0, 1));
  EXPECT_FALSE(d.find(0, "nope").has_value());
  EXPECT_EQ(d.size(d.child(0, 0)), 3u);
  EXPECT_EQ(d.number_source(d.child(0, 2)), "10000000000000000001");
}

TEST(DocumentBuilder, EmptyBuilderGivesNoValue) {
  DocumentBuilder b;
  Document d = b.finish();
  EXPECT_FALSE(d.has_value());
  EXPECT_EQ(write_json(d, 0, Layout::Compact), "");
}

TEST(DocumentBuilder, MillionLevelsAndUnclosedContainers) {
  DocumentBuilder b;
  for (int i = 0; i < 1'000'000; ++i) b.begin_array();
  b.number(7);
  // The loop below walks the million levels iteratively, so the depth count checks that finish
  // closed every open array around the 7.
  Document d = b.finish();  // closes what is still open
  ASSERT_TRUE(d.has_value());
  NodeId n = 0;
  int depth = 0;
  while (d.kind(n) == Kind::Array) {
    n = d.child(n, 0);
    ++depth;
  }
  EXPECT_EQ(depth, 1'000'000);
  EXPECT_EQ(d.number(n), 7);
}

}  // namespace
}  // namespace quillon
