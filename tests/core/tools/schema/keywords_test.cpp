// The keywords real schemas are built from, beyond the screen's first set:
// references, combinators, conditionals, object and array applicators, the
// 2020-12 vocabulary and formats. Each table row: data, schema, the errors
// ("path: message") in order; an empty list means valid.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/tools/schema/validate.h"

namespace quillon {
namespace {

using Lines = std::vector<std::string>;

// Checks formats only when formats is true and renders each error as "path: message" in the order
// reported. A missing result becomes a single "(no result)" line so the mismatch still prints, and
// the valid flag must agree with an empty list.
Lines errors(std::string_view data, std::string_view schema, bool formats = false) {
  auto result = validate_texts(data, schema, ValidationOptions{formats});
  if (!result) return {"(no result)"};
  Lines lines;
  for (const auto& e : result->errors) lines.push_back(e.path + ": " + e.message);
  EXPECT_EQ(result->valid, lines.empty());
  return lines;
}

struct Case {
  const char* data;
  // This is a std::string so rows can be built with in2020.
  std::string schema;
  Lines expected;
};

void expect_cases(const std::vector<Case>& cases, bool formats = false) {
  for (const auto& c : cases)
    EXPECT_EQ(errors(c.data, c.schema, formats), c.expected) << c.data << " against " << c.schema;
}

// A member to place first in an object schema, which selects the 2020-12 rules in the cases below.
constexpr const char* k2020 = R"("$schema":"https://json-schema.org/draft/2020-12/schema",)";

// Replaces the opening brace of body, so body must be an object schema with at least one member
// after the inserted one.
std::string in2020(const std::string& body) { return "{" + std::string(k2020) + body.substr(1); }

// Draft-07 cases: pointers into definitions and $defs, pointer escapes, pointers into arrays, $id
// changing the base, anchor ids, and a built-in library schema. The library schema is known here
// only through its errors: it requires an object and a username at least three characters long.
TEST(SchemaKeywords, References) {
  expect_cases({
      {R"({"a":"x"})", R"({"definitions":{"n":{"type":"number"}},"properties":{"a":{"$ref":"#/definitions/n"}}})",
       {"a: Expected type number, got string"}},
      {"5", R"({"$defs":{"n":{"minimum":10}},"$ref":"#/$defs/n"})", {"root: Value must be >= 10"}},
      // Draft-07: keywords beside $ref are not read.
      {"5", R"({"definitions":{"n":{"type":"number"}},"$ref":"#/definitions/n","type":"string"})", {}},
      // Pointer escapes: ~1 is "/", ~0 is "~", %25 is "%".
      {"1", R"({"definitions":{"a/b~c%":{"type":"string"}},"$ref":"#/definitions/a~1b~0c%25"})",
       {"root: Expected type string, got number"}},
      {"1", R"({"items":[{"type":"string"}],"$ref":"#/items/0"})", {"root: Expected type string, got number"}},
      {"1", R"({"$ref":"#/definitions/missing"})",
       {R"(root: Cannot resolve $ref "#/definitions/missing": the schema has no such location)"}},
      // $id changes the base that references are read against; "#name" ids are anchors.
      {R"({"a":1})",
       R"({"$id":"https://example.com/root.json","properties":{"a":{"$ref":"item.json"}},)"
       R"("definitions":{"item":{"$id":"item.json","type":"string"}}})",
       {"a: Expected type string, got number"}},
      {"1", R"({"definitions":{"x":{"$id":"#thing","type":"string"}},"$ref":"#thing"})",
       {"root: Expected type string, got number"}},
      {"1", R"({"allOf":[{"$ref":"quillon:schema-library/rest-api-user"}]})",
       {"root: Expected type object, got number"}},
      {R"({"id":1,"username":"bo","email":"e"})", R"({"$ref":"quillon:schema-library/rest-api-user"})",
       {"username: String length must be >= 3"}},
  });
  // Under 2020-12, keywords beside $ref apply: the sibling minimum fails and its error is listed
  // before the type error from the anchored schema.
  expect_cases({
      {"1", in2020(R"({"$defs":{"s":{"$anchor":"str","type":"string"}},"$ref":"#str","minimum":5})"),
       {"root: Value must be >= 5", "root: Expected type string, got number"}},
  });
}

TEST(SchemaKeywords, OtherAddressesAreNeverFetched) {
  // References are never loaded from other addresses. A relative one is resolved against $id and
  // shown resolved in parentheses, and an unknown library name gets the same message.
  expect_cases({
      {"1", R"({"$ref":"https://example.com/schemas/address.json"})",
       {R"(root: Cannot resolve $ref "https://example.com/schemas/address.json": )"
        "schemas at other addresses are never fetched"}},
      {"1", R"({"$id":"https://example.com/a/root.json","$ref":"../b/other.json#/x"})",
       {R"(root: Cannot resolve $ref "../b/other.json#/x" (https://example.com/b/other.json#/x): )"
        "schemas at other addresses are never fetched"}},
      {"1", R"({"$ref":"http://json-schema.org/draft-07/schema#"})",
       {R"(root: Cannot resolve $ref "http://json-schema.org/draft-07/schema#": )"
        "schemas at other addresses are never fetched"}},
      {"1", R"({"$ref":"quillon:schema-library/no-such-schema"})",
       {R"(root: Cannot resolve $ref "quillon:schema-library/no-such-schema": )"
        "schemas at other addresses are never fetched"}},
  });
}

TEST(SchemaKeywords, ReferenceCyclesEnd) {
  // A $ref that applies the same schema to the same value again is reported as a cycle, whether
  // through two definitions or inside an anyOf branch, where it becomes part of the branch
  // summary. A $ref that moves to a member applies to a new value, so it ends.
  expect_cases({
      {"1", R"({"$ref":"#"})",
       {R"(root: Schema reference cycle: $ref "#" applies the same schema to the same value again)"}},
      {"1", R"({"definitions":{"a":{"$ref":"#/definitions/b"},"b":{"$ref":"#/definitions/a"}},"$ref":"#/definitions/a"})",
       {R"(root: Schema reference cycle: $ref "#/definitions/a" applies the same schema to the same value again)"}},
      {"1", R"({"anyOf":[{"$ref":"#"}]})",
       {"root: Value must match at least one schema in anyOf (anyOf[0]: Schema reference cycle: $ref \"#\" applies "
        "the same schema to the same value again)"}},
      // Recursion through members is no cycle: it ends with the data.
      {R"({"child":{"child":{"child":{"name":1}}}})",
       R"({"properties":{"name":{"type":"string"},"child":{"$ref":"#"}}})",
       {"child.child.child.name: Expected type string, got number"}},
  });
}

TEST(SchemaKeywords, ExponentialSchemaStopsWithinItsBudget) {
  // Each level applies the next twice, to the same value: 2^40 applications.
  std::string schema = R"({"definitions":{)";
  // Definition d_i is an allOf of two references to d_(i+1), and d40 is a plain number check.
  for (int i = 0; i < 40; ++i)
    schema += (i ? "," : "") + std::string("\"d") + std::to_string(i) + "\":{\"allOf\":[{\"$ref\":\"#/definitions/d" +
              std::to_string(i + 1) + "\"},{\"$ref\":\"#/definitions/d" + std::to_string(i + 1) + "\"}]}";
  schema += R"(,"d40":{"type":"number"}},"$ref":"#/definitions/d0"})";
  auto start = std::chrono::steady_clock::now();
  // Only one error is expected: the validator stops at its check budget, reports the count it
  // reached, and must finish well under 30 seconds.
  auto lines = errors("1", schema);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0],
            "root: Validation stopped after 1000064 checks: the schema applies its subschemas too many times for "
            "this data");
}

TEST(SchemaKeywords, Combinators) {
  // allOf reports each failing branch at the value's path. When no anyOf or oneOf branch holds,
  // one line lists every branch's errors as "anyOf[i]: path: message" joined by semicolons. A
  // oneOf with two matches names both, and a false branch reads as "No value is allowed here".
  expect_cases({
      {"5", R"({"allOf":[{"minimum":10},{"multipleOf":2}]})",
       {"root: Value must be >= 10", "root: Value must be a multiple of 2"}},
      {"5", R"({"anyOf":[{"type":"string"},{"minimum":1}]})", {}},
      {"true", R"({"anyOf":[{"type":"string"},{"type":"object","required":["a"]}]})",
       {"root: Value must match at least one schema in anyOf (anyOf[0]: Expected type string, got boolean; "
        "anyOf[1]: Expected type object, got boolean)"}},
      {R"({"a":{"b":1}})", R"({"anyOf":[{"properties":{"a":{"properties":{"b":{"type":"string"}}}}},false]})",
       {"root: Value must match at least one schema in anyOf (anyOf[0]: a.b: Expected type string, got number; "
        "anyOf[1]: No value is allowed here)"}},
      {"5", R"({"oneOf":[{"type":"integer"},{"minimum":1},{"type":"string"}]})",
       {"root: Value must match exactly one schema in oneOf, but matches oneOf[0] and oneOf[1]"}},
      {"5", R"({"oneOf":[{"type":"integer"},{"type":"string"}]})", {}},
      {"null", R"({"oneOf":[{"type":"integer"},{"type":"string"}]})",
       {"root: Value must match exactly one schema in oneOf (oneOf[0]: Expected type integer, got null; "
        "oneOf[1]: Expected type string, got null)"}},
      {R"("a")", R"({"not":{"type":"string"}})", {"root: Value must not match the schema in not"}},
      {"1", R"({"not":{"type":"string"}})", {}},
      // The errors of branches that were only asked about stay out of the list.
      {"[1]", R"({"anyOf":[{"items":{"type":"string"}},{"items":{"type":"number"}}]})", {}},
  });
}

TEST(SchemaKeywords, LongBranchErrorsAreClamped) {
  std::string any = R"({"anyOf":[)";
  // Twelve anyOf branches each fail with a message holding a 300-character string. The summary
  // keeps branches up to anyOf[7], shortens their text, counts the last four and stays under 1800
  // characters.
  for (int i = 0; i < 12; ++i) any += (i ? "," : "") + std::string(R"({"const":")") + std::string(300, 'x') + "\"}";
  any += "]}";
  auto lines = errors("1", any);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("anyOf[7]: Value must be exactly \"xxx"), std::string::npos);
  EXPECT_NE(lines[0].find("\xE2\x80\xA6; and 4 more)"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[0].find("anyOf[8]"), std::string::npos);
  EXPECT_LT(lines[0].size(), 1800u);
}

TEST(SchemaKeywords, Conditionals) {
  // if holds only when country is present and equal to US. then and else each constrain zip, so an
  // object with no country goes to else.
  const char* schema =
      R"({"if":{"properties":{"country":{"const":"US"}},"required":["country"]},)"
      R"("then":{"properties":{"zip":{"pattern":"^[0-9]{5}$"}}},)"
      R"("else":{"properties":{"zip":{"pattern":"^[A-Z0-9 ]+$"}}}})";
  expect_cases({
      {R"({"country":"US","zip":"1234"})", schema, {"zip: String must match pattern ^[0-9]{5}$"}},
      {R"({"country":"US","zip":"12345"})", schema, {}},
      {R"({"country":"NL","zip":"ab 12"})", schema, {"zip: String must match pattern ^[A-Z0-9 ]+$"}},
      {R"({"zip":"AB 12"})", schema, {}},
      {"1", R"({"then":{"type":"string"}})", {}},  // then without if does nothing
      {"1", R"({"if":true,"else":{"type":"string"}})", {}},
  });
}

TEST(SchemaKeywords, ObjectApplicators) {
  // patternProperties covers names that additionalProperties then skips, and additionalProperties
  // applies to names not in properties. propertyNames checks each name as a string and wraps that
  // error. A dependencies list gives one error per missing name, and a dependencies schema applies
  // to the whole object. A broken pattern only fails when an object is checked, so an array
  // passes.
  expect_cases({
      {R"({"x-a":1,"x-b":"s","y":true})", R"({"patternProperties":{"^x-":{"type":"integer"}},"additionalProperties":false})",
       {"x-b: Expected type integer, got string", R"(root: Additional property "y" is not allowed)"}},
      {R"({"a":1,"b":"s","c":2})", R"({"properties":{"a":{}},"additionalProperties":{"type":"string"}})",
       {"c: Expected type string, got number"}},
      {R"({"aB":1})", R"({"propertyNames":{"pattern":"^[a-z]+$"}})",
       {R"(root: Property name "aB" is invalid: String must match pattern ^[a-z]+$)"}},
      {R"({"abcd":1})", R"({"propertyNames":{"maxLength":3}})",
       {R"(root: Property name "abcd" is invalid: String length must be <= 3)"}},
      {R"({"card":1})", R"({"dependencies":{"card":["billing","cvc"]}})",
       {R"(root: Missing property "billing", required when "card" is present)",
        R"(root: Missing property "cvc", required when "card" is present)"}},
      {R"({"card":1})", R"({"dependencies":{"card":{"required":["billing"]}}})",
       {R"(root: Missing required property "billing")"}},
      {R"({"x":1})", R"({"dependencies":{"card":["billing"]}})", {}},
      {"[]", R"({"patternProperties":{"(":{"type":"string"}},"additionalProperties":false})", {}},
      {R"({"a":1})", R"({"patternProperties":{"(":{"type":"string"}}})", {"root: Invalid regex pattern in schema"}},
  });
  // Under 2020-12, dependentRequired and dependentSchemas give the same messages as the two forms
  // of dependencies.
  expect_cases({
      {R"({"card":1})", in2020(R"({"dependentRequired":{"card":["billing"]}})"),
       {R"(root: Missing property "billing", required when "card" is present)"}},
      {R"({"card":1})", in2020(R"({"dependentSchemas":{"card":{"required":["cvc"]}}})"),
       {R"(root: Missing required property "cvc")"}},
      // Draft-07 knows dependencies only; 2020-12 knows the two split keywords only.
      {R"({"card":1})", in2020(R"({"dependencies":{"card":["billing"]}})"), {}},
      {R"({"card":1})", R"({"dependentRequired":{"card":["billing"]}})", {}},
  });
}

TEST(SchemaKeywords, ArrayApplicators) {
  // Draft-07: a list in items is a tuple, so additionalItems false reports the tuple's length as
  // the limit, and items false allows no items. contains needs at least one match, so an empty
  // array fails even against an empty schema.
  expect_cases({
      {R"([1,"a",true])", R"({"items":[{"type":"integer"},{"type":"string"}],"additionalItems":false})",
       {"root: Array must have <= 2 items"}},
      {R"([1,"a",true])", R"({"items":[{"type":"integer"}],"additionalItems":{"type":"string"}})",
       {"root[2]: Expected type string, got boolean"}},
      {R"([1,2])", R"({"additionalItems":false})", {}},  // without a tuple it does nothing
      {R"([1,2])", R"({"contains":{"type":"string"}})", {"root: Array must contain an item matching contains"}},
      {R"([1,"a"])", R"({"contains":{"type":"string"}})", {}},
      {R"([])", R"({"contains":{}})", {"root: Array must contain an item matching contains"}},
      {R"([1,2])", R"({"items":false})", {"root: Array must have <= 0 items"}},
  });
  // 2020-12 puts the tuple in prefixItems, and items applies after it. minContains and maxContains
  // bound how many items match, and minContains 0 lets contains pass with no match.
  expect_cases({
      {R"([1,"a",true])", in2020(R"({"prefixItems":[{"type":"integer"},{"type":"string"}],"items":false})"),
       {"root: Array must have <= 2 items"}},
      {R"(["a",2])", in2020(R"({"prefixItems":[{"type":"string"}],"items":{"type":"string"}})"),
       {"root[1]: Expected type string, got number"}},
      {R"([1,"a","b"])", in2020(R"({"contains":{"type":"string"},"minContains":3})"),
       {"root: Array must contain >= 3 items matching contains"}},
      {R"(["a","b"])", in2020(R"({"contains":{"type":"string"},"maxContains":1})"),
       {"root: Array must contain <= 1 items matching contains"}},
      {R"([1])", in2020(R"({"contains":{"type":"string"},"minContains":0})"), {}},
  });
}

TEST(SchemaKeywords, Unevaluated) {
  // unevaluatedProperties counts members seen by properties beside it, inside allOf, in the anyOf
  // branch that held, in an applied then and through $ref. unevaluatedItems counts prefixItems,
  // contains matches and items in allOf, so only index 2 of [1,"a",true] remains.
  expect_cases({
      {R"({"a":1,"b":2,"c":3})",
       in2020(R"({"allOf":[{"properties":{"a":{}}}],"properties":{"b":{}},"unevaluatedProperties":false})"),
       {R"(root: Unevaluated property "c" is not allowed)"}},
      // Members seen by a branch that held count; those of a failed branch do not.
      {R"({"kind":"a","x":1})",
       in2020(R"({"anyOf":[{"properties":{"kind":{"const":"a"},"x":{}}},{"properties":{"kind":{"const":"b"},"y":{}}}],)"
              R"("unevaluatedProperties":false})"),
       {}},
      {R"({"kind":"a","y":1})",
       in2020(R"({"anyOf":[{"properties":{"kind":{"const":"a"},"x":{}}},{"properties":{"kind":{"const":"b"},"y":{}}}],)"
              R"("unevaluatedProperties":false})"),
       {R"(root: Unevaluated property "y" is not allowed)"}},
      {R"({"a":1,"b":"x"})", in2020(R"({"properties":{"a":{}},"unevaluatedProperties":{"type":"number"}})"),
       {"b: Expected type number, got string"}},
      {R"({"t":1,"x":2})",
       in2020(R"({"if":{"required":["t"]},"then":{"properties":{"t":{},"x":{}}},"unevaluatedProperties":false})"), {}},
      {R"({"x":2})", in2020(R"({"$defs":{"b":{"properties":{"x":{}}}},"$ref":"#/$defs/b","unevaluatedProperties":false})"),
       {}},
      {R"([1,"a",true])", in2020(R"({"prefixItems":[{}],"contains":{"type":"string"},"unevaluatedItems":false})"),
       {"root: Unevaluated item 2 is not allowed"}},
      {R"([1,2])", in2020(R"({"allOf":[{"items":{}}],"unevaluatedItems":false})"), {}},
      // Draft-07 has no unevaluated keywords.
      {R"({"c":3})", R"({"unevaluatedProperties":false})", {}},
  });
}

TEST(SchemaKeywords, DynamicReferences) {
  // A generic tree whose node type an extending schema narrows.
  const std::string schema = in2020(
      R"({"$id":"https://example.com/strict-tree","$dynamicAnchor":"node","$ref":"tree","unevaluatedProperties":false,)"
      R"("$defs":{"tree":{"$id":"tree","$dynamicAnchor":"node","type":"object",)"
      R"("properties":{"data":true,"children":{"type":"array","items":{"$dynamicRef":"#node"}}}}}})");
  expect_cases({
      {R"({"children":[{"data":1}]})", schema, {}},
      {R"({"children":[{"daat":1}]})", schema, {R"(children[0]: Unevaluated property "daat" is not allowed)"}},
  });
  // Deep trees cost the same per level, however deep.
  std::string deep, tail;
  // 5000 levels of children; the valid tree must give no error, and a stray member at the bottom
  // exactly one.
  for (int i = 0; i < 5000; ++i) {
    deep += R"({"children":[)";
    tail += "]}";
  }
  EXPECT_EQ(errors(deep + R"({"data":1})" + tail, schema), Lines{});
  EXPECT_EQ(errors(deep + R"({"x":1})" + tail, schema).size(), 1u);
}

TEST(SchemaKeywords, EqualityIgnoresMemberOrderAndKeepsNumbersExact) {
  // const and uniqueItems compare by value: member order is ignored, 1 equals 1.0, array order
  // counts, objects with different member sets differ, and large integers stay exact.
  expect_cases({
      {R"({"a":[1,{"x":1,"y":2}],"b":null})", R"({"const":{"b":null,"a":[1.0,{"y":2,"x":1}]}})", {}},
      {R"({"a":[1,2]})", R"({"const":{"a":[2,1]}})", {R"(root: Value must be exactly {"a":[2,1]})"}},
      {R"([{"a":1,"b":2},{"b":2,"a":1}])", R"({"uniqueItems":true})", {"root: Array items must be unique"}},
      {R"([{"a":1},{"a":1,"b":2}])", R"({"uniqueItems":true})", {}},
      {"12345678901234567891", R"({"const":12345678901234567890})", {"root: Value must be exactly 12345678901234567890"}},
  });
  // Enough objects to go through the hashed comparison.
  std::string many = "[";
  // Forty distinct objects, enough to take the hashed comparison path.
  for (int i = 0; i < 40; ++i) many += (i ? "," : "") + std::string("{\"i\":") + std::to_string(i) + ",\"k\":0}";
  EXPECT_EQ(errors(many + "]", R"({"uniqueItems":true})"), Lines{});
  // The appended item repeats item 17 with its members reversed, so it must be found as a
  // duplicate.
  EXPECT_EQ(errors(many + R"(,{"k":0,"i":17}])", R"({"uniqueItems":true})"), Lines{"root: Array items must be unique"});
}

TEST(SchemaKeywords, FormatsAreCheckedOnlyWhenAsked) {
  struct FormatCase {
    const char* format;
    const char* good;
    const char* bad;
  };
  // Each row pairs a value the format accepts with one it rejects.
  const FormatCase cases[] = {
      {"date", "2024-02-29", "2023-02-29"},
      {"date-time", "2024-05-01T08:15:30.123Z", "2024-05-01 08:15"},
      {"date-time", "2024-05-01T08:15:30+02:00", "2024-05-01T25:00:00Z"},
      {"time", "23:59:60Z", "12:00:00"},
      {"email", "first.last@example.com", "first..last@example.com"},
      {"email", "\\\"odd one\\\"@example.com", "no-at-sign"},
      {"uri", "https://example.com/a?b=c#d", "//example.com/no-scheme"},
      {"uri", "urn:isbn:0451450523", "http://exa mple.com"},
      {"uuid", "123e4567-e89b-12d3-a456-426614174000", "123e4567e89b12d3a456426614174000"},
      {"ipv4", "192.168.0.1", "192.168.0.256"},
      {"ipv4", "10.0.0.1", "010.0.0.1"},
      {"ipv6", "2001:db8::8a2e:370:7334", "2001:db8:::1"},
      {"ipv6", "::ffff:192.0.2.128", "1:2:3:4:5:6:7:8:9"},
      {"regex", "^(a|b)+$", "(unclosed"},
  };
  for (const auto& c : cases) {
    std::string schema = std::string(R"({"format":")") + c.format + "\"}";
    std::string good = std::string("\"") + c.good + "\"", bad = std::string("\"") + c.bad + "\"";
    // With formats on, the bad value gives one error naming the format; with them off it passes.
    EXPECT_EQ(errors(good, schema, true), Lines{}) << c.format << " " << c.good;
    EXPECT_EQ(errors(bad, schema, true), Lines{std::string("root: String must be a valid ") + c.format})
        << c.format << " " << c.bad;
    EXPECT_EQ(errors(bad, schema, false), Lines{}) << c.format << " " << c.bad;
  }
  // Unknown format names and non-string values are not checked.
  EXPECT_EQ(errors(R"("x")", R"({"format":"hostname-of-my-own"})", true), Lines{});
  EXPECT_EQ(errors("5", R"({"format":"email"})", true), Lines{});
}

}  // namespace
}  // namespace quillon
