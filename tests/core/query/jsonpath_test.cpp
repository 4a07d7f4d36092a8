/*
 * Checks the JSONPath parser, evaluator and output writer together. query() parses a document and
 * an expression, evaluates it under optional JsonPathLimits, and writes the matches as one compact
 * array or returns the first error message. Tables cover the classic store examples, recursive
 * descent order, indexes, slices, unions, quoted names, filter expressions and parse errors with
 * positions. Further tests bound hostile expressions and deep input. They also check that match
 * and byte limits refuse a result before any text is written.
 */
#include "core/query/jsonpath.h"

#include <gtest/gtest.h>

#include <string>

#include "core/document/parse.h"
#include "core/document/write.h"
#include "tests/core/parsed_document.h"

namespace quillon {
namespace {

// Store document for the first test; its root limit gives filters a value outside the current item
// to compare with.
constexpr const char* kStore = R"({ "store": {
    "book": [
      { "category": "reference", "author": "Nigel Rees", "title": "Sayings of the Century", "price": 8.95 },
      { "category": "fiction", "author": "Evelyn Waugh", "title": "Sword of Honour", "price": 12.99 },
      { "category": "fiction", "author": "Herman Melville", "title": "Moby Dick", "isbn": "0-553-21311-3", "price": 8.99 },
      { "category": "fiction", "author": "J. R. R. Tolkien", "title": "The Lord of the Rings", "isbn": "0-395-19395-8", "price": 22.99 }
    ],
    "bicycle": { "color": "red", "price": 19.95 }
  }, "limit": 10 })";

using test::parsed;

// Matches as one compact array, or the error message.
std::string query(std::string_view text, std::string_view expression, const JsonPathLimits& limits = {}) {
  Document doc = parsed(text);
  auto path = parse_jsonpath(expression);
  if (!path.ok()) return path.error().message;
  auto matches = evaluate_jsonpath(path.value(), doc, limits);
  if (!matches.ok()) return matches.error().message;
  // Each match refers into doc and is written from it, so matches that overlap are each written in
  // full.
  std::string out = "[";
  for (std::size_t i = 0; i < matches.value().size(); ++i) {
    if (i) out += ',';
    out += write_json(doc, matches.value()[i], Layout::Compact);
  }
  return out + "]";
}

struct Case {
  const char* text;
  const char* expression;
  const char* expected;
};

TEST(JsonPath, GoessnerStoreExamples) {
  // The last row shows a leading $ may be left out; [(@.length-1)] computes an index from the
  // array, and $.limit inside a filter reads from the root.
  const Case cases[] = {
      {kStore, "$.store.book[*].author", R"(["Nigel Rees","Evelyn Waugh","Herman Melville","J. R. R. Tolkien"])"},
      {kStore, "$..author", R"(["Nigel Rees","Evelyn Waugh","Herman Melville","J. R. R. Tolkien"])"},
      {kStore, "$.store..price", "[8.95,12.99,8.99,22.99,19.95]"},
      {kStore, "$..book[2].title", R"(["Moby Dick"])"},
      {kStore, "$..book[(@.length-1)].title", R"(["The Lord of the Rings"])"},
      {kStore, "$..book[-1:].title", R"(["The Lord of the Rings"])"},
      {kStore, "$..book[0,1].title", R"(["Sayings of the Century","Sword of Honour"])"},
      {kStore, "$..book[:2].title", R"(["Sayings of the Century","Sword of Honour"])"},
      {kStore, "$..book[?(@.isbn)].title", R"(["Moby Dick","The Lord of the Rings"])"},
      {kStore, "$..book[?(@.price<10)].title", R"(["Sayings of the Century","Moby Dick"])"},
      {kStore, "$.store.book[?(@.price < $.limit && @.category == 'fiction')].title", R"(["Moby Dick"])"},
      {kStore, "$.store.*.color", R"(["red"])"},
      {kStore, "$['store']['bicycle']['color','price']", R"(["red",19.95])"},
      {kStore, "store.bicycle.color", R"(["red"])"},
  };
  for (const auto& c : cases) EXPECT_EQ(query(c.text, c.expression), c.expected) << c.expression;
  auto all = parse_jsonpath("$..*");
  Document store = parsed(kStore);
  // 28 is store and limit, then book and bicycle, the four books, their 18 members and the
  // bicycle's 2.
  EXPECT_EQ(evaluate_jsonpath(all.value(), store).value().size(), 28u);  // 27 under store, and limit
}

TEST(JsonPath, PanelReferenceAndQuickFilters) {
  // Two records that differ in each field, so each filter should keep one or both.
  const char* people = R"([{"id":1,"name":"John","age":30,"active":true},{"id":2,"name":"Ann","age":20,"active":false}])";
  const Case cases[] = {
      {R"({"a":1})", "$", R"([{"a":1}])"},
      {R"({"user":{"name":"Ada"}})", "$.user.name", R"(["Ada"])"},
      {R"({"a":[{"b":1}],"c":"x"})", "$..id", "[]"},
      {people, "$..id", "[1,2]"},
      {people, "$[0].name", R"(["John"])"},
      {people, "$[?(@.age > 25)].name", R"(["John"])"},
      {people, R"($[?(@.name=="John")].id)", "[1]"},
      {people, "$[*].name", R"(["John","Ann"])"},
      {people, "$[?(@.active==true)].id", "[1]"},
      {people, "$..name", R"(["John","Ann"])"},
  };
  for (const auto& c : cases) EXPECT_EQ(query(c.text, c.expression), c.expected) << c.expression;
}

TEST(JsonPath, RecursiveDescentYieldsMatchesAtAValueBeforeThoseBelow) {
  // Each value's children are listed before anything beneath them. Here a's and c's values come
  // first, then 1 under a, then 2 and {"d":3} under c, and finally 3. With $..[0] on
  // [[1,2],[3,[4]]] that gives [1,2], then 1 and 3, and finally 4 from the inner [4].
  EXPECT_EQ(query(R"({"a":{"b":1},"c":[2,{"d":3}]})", "$..*"), R"([{"b":1},[2,{"d":3}],1,2,{"d":3},3])");
  EXPECT_EQ(query(R"({"id":1,"x":{"id":2,"y":[{"id":3}]},"z":{"id":4}})", "$..id"), "[1,2,3,4]");
  EXPECT_EQ(query(R"([[1,2],[3,[4]]])", "$..[0]"), "[[1,2],1,3,4]");
}

TEST(JsonPath, IndexesSlicesAndUnions) {
  const char* five = "[1,2,3,4,5]";
  // Slices take start:end:step, counting negatives from the end; an end past the array is clipped
  // and a step of 0 gives nothing. $.2 indexes like $[2], .length on an array is not a member, and
  // $[0] on an object finds the member named "0".
  const Case cases[] = {
      {five, "$[1:3]", "[2,3]"},      {five, "$[::2]", "[1,3,5]"},      {five, "$[-2:]", "[4,5]"},
      {five, "$[:-3]", "[1,2]"},      {five, "$[1:100]", "[2,3,4,5]"},  {five, "$[::-1]", "[5,4,3,2,1]"},
      {five, "$[3:1:-1]", "[4,3]"},   {five, "$[::0]", "[]"},           {five, "$[-1]", "[5]"},
      {five, "$[10]", "[]"},          {five, "$[0,0,4]", "[1,1,5]"},    {five, "$[1:2,4]", "[2,5]"},
      {five, "$.2", "[3]"},           {five, "$.length", "[]"},         {R"({"0":"zero"})", "$[0]", R"(["zero"])"},
      {R"({"a":1,"b":2,"c":3})", "$['c','a']", "[3,1]"},
      {R"({"a":1,"b":2})", "$[a,b]", "[1,2]"},
      {R"({"a":1})", "$.a[0]", "[]"},
      {R"({"a":1})", "$.a.*", "[]"},
  };
  for (const auto& c : cases) EXPECT_EQ(query(c.text, c.expression), c.expected) << c.expression;
}

TEST(JsonPath, MemberNamesThatAreNotIdentifiers) {
  // Bracketed names take single or double quotes with backslash escapes; the dotted form still
  // reaches names with a space or dash, and @ on an object compares each member value.
  const char* text = R"({"first name":"Ada","a.b":1,"a-b":2,"it's":3,"back\\slash":4,"say \"hi\"":5})";
  const Case cases[] = {
      {text, "$['first name']", R"(["Ada"])"},  {text, "$.first name", R"(["Ada"])"},
      {text, "$[\"a.b\"]", "[1]"},              {text, "$.a-b", "[2]"},
      {text, R"($['it\'s'])", "[3]"},           {text, R"($['back\\slash'])", "[4]"},
      {text, R"($["say \"hi\""])", "[5]"},      {text, R"($[?(@ == 'Ada')])", R"(["Ada"])"},
  };
  for (const auto& c : cases) EXPECT_EQ(query(c.text, c.expression), c.expected) << c.expression;
}

TEST(JsonPath, FilterExpressions) {
  // Item 2 holds age as text, item 3 lacks age, item 4 has it null, item 5 has an empty s; each
  // row's .n values name the items kept.
  const char* items = R"([{"n":1,"age":25,"s":"Alpha"},{"n":2,"age":"25","s":"beta"},{"n":3,"s":"ALPHABET","tags":[1,2]},
                         {"n":4,"age":null,"flag":false},{"n":5,"age":40,"s":""}])";
  // != is loose like ==, so item 2's "25" counts as equal and only 3, 4 and 5 pass. =~ takes
  // /pattern/ with an optional i flag, and arithmetic in a filter is done before the comparison.
  const Case cases[] = {
      {items, R"($[?(@.age=="25")].n)", "[1,2]"},            // == converts between text and numbers
      {items, R"($[?(@.age==="25")].n)", "[2]"},
      {items, "$[?(@.age!=25)].n", "[3,4,5]"},
      {items, "$[?(@.age>24)].n", "[1,2,5]"},
      {items, "$[?(@.age>0)].n", "[1,2,5]"},                  // missing and null members do not pass
      {items, "$[?(@.age<=25 && @.n>1)].n", "[2,4]"},         // null compares as 0
      {items, "$[?(@.n==1 || @.n==5)].n", "[1,5]"},
      {items, "$[?(!@.age)].n", "[3,4]"},
      {items, "$[?(@.s)].n", "[1,2,3]"},                      // the empty text is false
      {items, "$[?(@.s=~/alpha/i)].n", "[1,3]"},
      {items, "$[?(@.s=~/^alpha$/)].n", "[]"},
      {items, "$[?(@.n=~/^[24]$/)].n", "[2,4]"},              // numbers match as their text
      {items, "$[?(@.tags.length==2)].n", "[3]"},
      {items, "$[?(@.s.length>4)].n", "[1,3]"},
      {items, "$[?(@.tags[-1]==2)].n", "[3]"},
      {items, "$[?((@.n+1)*2==6)].n", "[2]"},
      {items, "$[?(@.n%2==0)].n", "[2,4]"},
      {items, "$[?(@.flag===false)].n", "[4]"},
      {items, "$[?(@.missing===undefined)].n", "[1,2,3,4,5]"},
      {items, "$[?(@.age==null)].n", "[3,4]"},
      {R"({"o":{"x":1,"y":2}})", "$.o[?(@>1)]", "[2]"},
      {R"({"a":[{"b":{"c":1}},{"b":{"c":2}}]})", "$.a[?(@.b.c==2)].b.c", "[2]"},
      {R"({"a":[{"b":{"c":1}},{"b":{"c":2}}]})", "$.a[?(@['b']['c']==1)].b.c", "[1]"},
  };
  for (const auto& c : cases) EXPECT_EQ(query(c.text, c.expression), c.expected) << c.expression;
}

TEST(JsonPath, MalformedExpressionsAnswerClearMessages) {
  // Positions count from 1 and the end of input sits one past the last character: "$[" has two
  // characters, so it ends at position 3, and the x in "$x" is at 2.
  const Case cases[] = {
      {"{}", "$[", "Invalid JSONPath expression: expected a selector but the expression ended at position 3"},
      {"{}", "$.", "Invalid JSONPath expression: expected a member name, '*' or '[' but the expression ended at position 3"},
      {"{}", "$..", "Invalid JSONPath expression: expected a member name, '*' or '[' but the expression ended at position 4"},
      {"{}", "$[0", "Invalid JSONPath expression: expected ',' or ']' but the expression ended at position 4"},
      {"{}", "$x", "Invalid JSONPath expression: unexpected 'x' at position 2"},
      {"{}", "$[?(@.a = 1)]", "Invalid JSONPath expression: '=' assigns; use '==' to compare at position 9"},
      {"{}", "$[?(@.a == 'x)]", "Invalid JSONPath expression: unterminated string at position 12"},
      {"{}", "$[?(foo)]", "Invalid JSONPath expression: unknown name 'foo' (use @ for the current item) at position 5"},
      {"{}", "$[?@.a]", "Invalid JSONPath expression: expected '(' after '?' but found '@' at position 4"},
      {"{}", "$[1:x]", "Invalid JSONPath expression: expected ',' or ']' but found 'x' at position 5"},
      {"{}", "$[99999999999999999999]", "Invalid JSONPath expression: the number is out of range at position 3"},
      {"{}", "  ", "Invalid JSONPath expression: the expression is empty"},
  };
  for (const auto& c : cases) EXPECT_EQ(query(c.text, c.expression), c.expected) << c.expression;
  std::string regex = query("{}", "$[?(@.a=~/x(/)]");
  // The regex engine's own message follows this prefix, so only the start is compared.
  EXPECT_EQ(regex.rfind("Invalid JSONPath expression: Invalid regular expression /x(/: ", 0), 0u) << regex;
  EXPECT_EQ(query("{}", "$[?(@.a=~/x/q)]"),
            "Invalid JSONPath expression: Invalid regular expression flag 'q' at position 10");
}

TEST(JsonPath, HostileExpressionsAreRefusedNotOverflowed) {
  // 100,000 nested parentheses, 100,000 || terms and 100,000 ! prefixes must each end in a
  // message; nesting depth and expression length are limited separately.
  std::string deep = "$[?(" + std::string(100000, '(') + "1" + std::string(100000, ')') + ")]";
  EXPECT_NE(query("[1]", deep).find("nested too deeply"), std::string::npos);
  std::string chain = "$[?(@.a";
  for (int i = 0; i < 100000; ++i) chain += "||@.a";
  EXPECT_NE(query("[1]", chain + ")]").find("too long"), std::string::npos);
  EXPECT_NE(query("[1]", "$[?(" + std::string(100000, '!') + "1)]").find("nested too deeply"), std::string::npos);
  // A million chained descents over a nested document: each step walks all
  // that the previous one matched, so this must be bounded, not quadratic.
  std::string descents = "$";
  for (int i = 0; i < 1000000; ++i) descents += "..a";
  std::string nested = R"({"a":{"a":{"a":[1]}}})";
  // The document has only three nested a members, so the million steps cannot all match and the
  // answer is [].
  EXPECT_EQ(query(nested, descents), "[]");
}

// Arrays depth deep around 1, so 2 gives [[1]].
std::string nested_arrays(int depth) { return std::string(depth, '[') + "1" + std::string(depth, ']'); }

TEST(JsonPath, DeepInputIsWalkedWithoutRecursion) {
  // At 200,000 levels, $..* would match 200,000 values (199,999 arrays and the 1), over the
  // default of 100,000, while the filter form keeps only the innermost 1.
  Document doc = parsed(nested_arrays(200000));
  auto all = parse_jsonpath("$..*");
  auto result = evaluate_jsonpath(all.value(), doc);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().message, "Result too large: more than 100,000 matches");
  auto first = parse_jsonpath("$..[?(@==1)]");
  auto ones = evaluate_jsonpath(first.value(), doc);
  ASSERT_TRUE(ones.ok());
  EXPECT_EQ(ones.value().size(), 1u);
}

TEST(JsonPath, OutputIsOneIndentedArray) {
  Document doc = parsed(R"({"a":[1,{"b":"x\ny"}],"c":{}})");
  // jsonpath_output wraps all matches in one array indented two spaces per level, writes an empty
  // object as {} and escapes a newline inside a string.
  EXPECT_EQ(jsonpath_output("$", doc).value(),
            "[\n  {\n    \"a\": [\n      1,\n      {\n        \"b\": \"x\\ny\"\n      }\n    ],\n    \"c\": {}\n  }\n]");
  EXPECT_EQ(jsonpath_output("$.c", doc).value(), "[\n  {}\n]");
  EXPECT_EQ(jsonpath_output("$..nothing", doc).value(), "[]");
  EXPECT_EQ(jsonpath_output("$[", doc).error().message,
            "Invalid JSONPath expression: expected a selector but the expression ended at position 3");
}

TEST(JsonPath, OutputCapIsCheckedBeforeWriting) {
  // Overlapping matches: every value is written again inside each ancestor.
  Document doc = parsed(R"({"a":[1,{"b":["x",{"c":[true,null,{"d\"":[]}]}]}],"e":"\u00e9\n"})");
  // A cap equal to the uncapped size passes and one byte less fails, so the size is counted
  // exactly rather than estimated.
  std::string full = jsonpath_output("$..*", doc).value();
  JsonPathLimits exact;
  exact.max_output_bytes = full.size();
  EXPECT_EQ(jsonpath_output("$..*", doc, exact).value(), full);
  JsonPathLimits short_by_one;
  short_by_one.max_output_bytes = full.size() - 1;
  EXPECT_EQ(jsonpath_output("$..*", doc, short_by_one).error().message,
            "Result too large: the output would exceed 0 MB");

  // 3,000 nested arrays: 3,000 matches, but ~10^10 bytes of indentation.
  Document deep = parsed(nested_arrays(3000));
  // Under the default cap, stated as 256 MB, the deep document is refused before its text is
  // written.
  EXPECT_EQ(jsonpath_output("$..*", deep).error().message, "Result too large: the output would exceed 256 MB");

  JsonPathLimits few;
  // max_matches is inclusive: three matches pass and a fourth is refused.
  few.max_matches = 3;
  EXPECT_EQ(query("[1,2,3,4]", "$[*]", few), "Result too large: more than 3 matches");
  EXPECT_EQ(query("[1,2,3]", "$[*]", few), "[1,2,3]");
}

}  // namespace
}  // namespace quillon
