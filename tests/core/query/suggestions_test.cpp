/*
 * Checks the suggestion lists offered for a document. jq_suggestions reads a parsed document, or
 * none when the text does not parse. It returns labelled filters with tips chosen from the shape
 * of the data. jsonpath_suggestions returns a fixed list. Helpers reduce a list to its labels or
 * look one up, and expect_suggestions checks only the fields a row gives. One test runs every
 * suggested filter through run_jq to prove the quoting of awkward names.
 */
#include "core/query/suggestions.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/document/parse.h"
#include "core/query/jq_run.h"

namespace quillon {
namespace {

// Text that fails to parse passes nullptr, which yields the generic list checked in
// ArraysOfScalarsAndOtherRoots.
std::vector<Suggestion> for_text(std::string_view text) {
  auto doc = parse_json(text);
  return jq_suggestions(doc.ok() ? &doc.value() : nullptr);
}

std::vector<std::string> labels(const std::vector<Suggestion>& list) {
  std::vector<std::string> out;
  for (const auto& s : list) out.push_back(s.label);
  return out;
}

// Returns the first suggestion with that label, or nullptr so a caller can check it is absent.
const Suggestion* find(const std::vector<Suggestion>& list, std::string_view label) {
  for (const auto& s : list)
    if (s.label == label) return &s;
  return nullptr;
}

using Labels = std::vector<std::string>;

// A suggestion the list must hold: its filter and its tip, each checked when given.
struct Expected {
  const char* label;
  const char* value;
  const char* tip = nullptr;
};

// A missing label ends the test at ASSERT_NE; value and tip are compared only when set, so nullptr
// skips that check.
void expect_suggestions(const std::vector<Suggestion>& list, std::initializer_list<Expected> expected) {
  for (const Expected& e : expected) {
    const Suggestion* s = find(list, e.label);
    ASSERT_NE(s, nullptr) << e.label;
    if (e.value) EXPECT_EQ(s->value, e.value) << e.label;
    if (e.tip) EXPECT_EQ(s->tip, e.tip) << e.label;
  }
}

TEST(Suggestions, RecordsOfTwoPeople) {
  auto list = for_text(R"([{"id": 1, "name": "Ada", "role": "admin", "active": true},
                           {"id": 2, "name": "Bob", "role": "admin", "active": false}])");
  // The full label list is compared in order before single entries. Pick fields lists the first
  // record's names, and Where is offered for the boolean active.
  EXPECT_EQ(labels(list), (Labels{"Identity", "Length", "First", "Last", "All name", "All role", "Sort by id",
                                  "Group by name", "Unique name", "Where active", "Min by id", "Max by id",
                                  "Pick fields"}));
  expect_suggestions(list, {
                               {"All name", "[.[] | .name]", "Extract \"name\" from every item"},
                               {"Sort by id", "sort_by(.id)"},
                               {"Group by name", "group_by(.name)"},
                               {"Unique name", "[.[] | .name] | unique"},
                               {"Where active", "[.[] | select(.active == true)]", "Filter where \"active\" is true"},
                               {"Min by id", nullptr, "Item with smallest \"id\""},
                               {"Pick fields", "[.[] | {id, name, role}]", "Keep only id, name, role from each item"},
                           });
}

TEST(Suggestions, GroupGoesToAMemberWhoseValuesRepeat) {
  // Ten records cycle type through a, b and c, so type repeats and is chosen for grouping while
  // each title is unique; with no array member, no Flatten is offered.
  std::string text = "[";
  const char* types[] = {"a", "b", "c"};
  for (int i = 0; i < 10; ++i)
    text += std::string(i ? "," : "") + R"({"title": "t)" + std::to_string(i) + R"(", "type": ")" + types[i % 3] + R"(", "n": 1})";
  text += "]";
  auto list = for_text(text);
  expect_suggestions(list, {
                               {"Group by type", "group_by(.type)"},
                               {"Unique type", "[.[] | .type] | unique"},
                               {"All title", "[.[] | .title]"},
                           });
  EXPECT_EQ(find(list, "Flatten tags"), nullptr);
}

TEST(Suggestions, NamesThatAreNotIdentifiers) {
  // Names with a space, a $ or a quote are written as jq strings with the quote escaped.
  EXPECT_EQ(find(for_text(R"([{"first name": "Ada"}])"), "All first name")->value, "[.[] | .\"first name\"]");
  EXPECT_EQ(find(for_text(R"([{"$ref": "x"}])"), "All $ref")->value, "[.[] | .\"$ref\"]");
  EXPECT_EQ(find(for_text(R"([{"a\"b": "x"}])"), "All a\"b")->value, "[.[] | .\"a\\\"b\"]");
  // jq keywords cannot stand bare in {…}: written as strings, the filter runs.
  auto list = for_text(R"([{"if": 1, "a b": [2], "then": true}])");
  const Suggestion* pick = find(list, "Pick fields");
  ASSERT_NE(pick, nullptr);
  EXPECT_EQ(pick->value, "[.[] | {\"if\", \"a b\", \"then\"}]");
  EXPECT_EQ(find(list, "Flatten a b")->value, "[.[] | .\"a b\"[]] | flatten");
  auto ran = run_jq(R"([{"if": 1, "a b": [2], "then": true}])", pick->value);
  EXPECT_TRUE(ran.ok()) << ran.error().message;
  // Every suggestion, not just Pick fields, must run on the same record without error.
  for (const auto& s : list) EXPECT_TRUE(run_jq(R"([{"if": 1, "a b": [2], "then": true}])", s.value).ok()) << s.value;
}

TEST(Suggestions, ArraysOfScalarsAndOtherRoots) {
  // Arrays of numbers get the full set and strings only Sort and Unique. A null among numbers
  // leaves just Reverse, and an array of arrays or an empty array stops at First. Scalars get only
  // Identity and Length, and text that does not parse gets the generic list.
  EXPECT_EQ(labels(for_text("[3, 1, 2]")),
            (Labels{"Identity", "Length", "First", "Last", "Reverse", "Sort", "Unique", "Sum", "Min", "Max"}));
  EXPECT_EQ(labels(for_text(R"(["b", "a"])")), (Labels{"Identity", "Length", "First", "Last", "Sort", "Unique"}));
  EXPECT_EQ(labels(for_text("[null, 1, 2]")), (Labels{"Identity", "Length", "First", "Last", "Reverse"}));
  EXPECT_EQ(labels(for_text("[[1]]")), (Labels{"Identity", "Length", "First"}));
  EXPECT_EQ(labels(for_text("[]")), (Labels{"Identity", "Length", "First"}));
  for (const char* scalar : {"1", "\"s\"", "true", "null"})
    EXPECT_EQ(labels(for_text(scalar)), (Labels{"Identity", "Length"})) << scalar;
  for (const char* bad : {"", "   ", "{", "[1,]"})
    EXPECT_EQ(labels(for_text(bad)), (Labels{"Identity", "Keys", "Length", "First", "Flatten", "To entries"})) << bad;
}

TEST(Suggestions, RootObject) {
  // users (1) counts the array's items, and meta, an object, gets a suggestion listing its keys;
  // users → id and Sort users come from the first item of users.
  auto list = for_text(R"({"users": [{"id": 7}], "meta": {}})");
  EXPECT_EQ(labels(list), (Labels{"Identity", "Length", "Keys", "Values", "To entries", "users (1)", "meta",
                                  "users \u2192 id", "Sort users"}));
  expect_suggestions(list, {
                               {"Keys", nullptr, "List all 2 keys"},
                               {"users (1)", ".users", "Access \"users\" array \u2014 1 items"},
                               {"meta", ".meta | keys", "List keys inside \"meta\""},
                               {"users \u2192 id", ".users | [.[] | .id]", "Extract \"id\" from items in \"users\""},
                               {"Sort users", ".users | sort_by(.id)"},
                           });

  // b is an empty array, so c is the first non-empty one.
  auto scalars = for_text(R"({"a": 1, "b": [], "c": [[1]], "d": [{"x": 1}], "e": 2, "f": 3})");
  expect_suggestions(scalars, {{"a", ".a", "Access \"a\""}});
  EXPECT_EQ(find(scalars, "f"), nullptr);  // only the first five names
  EXPECT_EQ(find(scalars, "d \u2192 x"), nullptr);  // the first non-empty array holds arrays
  // Sort b is absent because the first non-empty array, a, holds an object with no member to sort
  // by.
  EXPECT_EQ(find(for_text(R"({"a": [{}], "b": [{"x": 1}]})"), "Sort b"), nullptr);
}

TEST(Suggestions, JsonPathListIsFixed) {
  // The list does not depend on any document; its entries at 1 and 4 are the recursive descent and
  // the active filter.
  auto list = jsonpath_suggestions();
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list[1].value, "$..*");
  EXPECT_EQ(list[4].value, "$[?(@.active==true)]");
  EXPECT_EQ(list[4].tip, "Filter where active is true");
}

}  // namespace
}  // namespace quillon
