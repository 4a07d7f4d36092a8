/*
 * Checks run_jq, which runs a jq filter over JSON text and gives back one display string or an
 * error. The shown() helper folds both outcomes into a single string that each table compares. The
 * tables pair input, filter and exact expected text. They cover how results are gathered, error
 * messages, former crashers, number digits and newer builtins. Further tests cover limits on input
 * depth, filter size and output size. jq_result_text and check_jq_engine are also called directly
 * on raw output.
 */
#include "core/query/jq_run.h"

#include <gtest/gtest.h>

#include <string>

namespace quillon {
namespace {

// Prefixing errors with "ERROR " lets one EXPECT_EQ cover success and failure alike; cap defaults
// to kJqOutputCap, so only the size test passes a smaller one.
std::string shown(std::string_view json, std::string_view filter, std::size_t cap = kJqOutputCap) {
  auto result = run_jq(json, filter, cap);
  return result.ok() ? result.value() : "ERROR " + result.error().message;
}

// One table row: the input JSON, the filter, and the whole text shown() must return.
struct Case {
  const char* json;
  const char* filter;
  const char* expected;
};

TEST(JqRun, OutputForm) {
  // These rows fix how results are gathered. One result shows alone, and several become one
  // indented array. When the results are arrays, their elements are spliced in, so .[] over [[1,
  // 2], [3]] gives [1, 2, 3], while [[1, 2]] gives [1, 2] just as [1, 2] does.
  const Case cases[] = {
      {R"({"a": 1, "b": [true, null]})", ".", "{\n  \"a\": 1,\n  \"b\": [\n    true,\n    null\n  ]\n}"},
      {"[1, 2]", ".[]", "[\n  1,\n  2\n]"},                       // several results: one array
      {"[[1, 2], [3]]", ".[]", "[\n  1,\n  2,\n  3\n]"},          // array results give their elements
      {"[[], [1]]", ".[]", "[\n  1\n]"},
      {"[[1, 2]]", ".[]", "[\n  1,\n  2\n]"},                     // one result: itself
      {"[{\"a\": 1}, 2]", ".[]", "[\n  {\n    \"a\": 1\n  },\n  2\n]"},
      {R"({"name": "Ada"})", ".name", "Ada"},                     // a string result shows raw
      {R"({"s": "line\nbreak \"q\""})", ".s", "line\nbreak \"q\""},
      {"[1, 2]", ".[] | tostring", "[\n  \"1\",\n  \"2\"\n]"},
      // Long integers and numbers beyond a double keep their digits through jq.
      {"[1.50, 12345678901234567890, 1e400]", ".", "[\n  1.5,\n  12345678901234567890,\n  1E+400\n]"},
      {"{}", "{}", "{}"},
      {"null", "empty", ""},                                      // no results: empty output
      {"[3, 1, 2]", "sort | first", "1"},
      {"[1, 2, 3]", ".[] | select(. > 1)", "[\n  2,\n  3\n]"},
      {"null", "1, halt", "1"},                                   // halt ends with success
      {R"({"if": 1, "a b": 2, "c": 3})", R"({"if", "a b", c})", "{\n  \"if\": 1,\n  \"a b\": 2,\n  \"c\": 3\n}"},
      {"null", "$__loc__", "{\n  \"file\": \"<top-level>\",\n  \"line\": 1\n}"},
  };
  // The filter is streamed with each failure so the broken row is named in the output.
  for (const auto& c : cases) EXPECT_EQ(shown(c.json, c.filter), c.expected) << c.filter;
}

TEST(JqRun, ErrorTexts) {
  // Compile errors carry a line and column, and runtime errors carry "(at <stdin>:0)". halt_error
  // shows only its string's first line, or only the exit code for a blank string or null. A
  // non-string payload is shown as compact JSON.
  const Case cases[] = {
      {"{}", ".[", "ERROR jq: error: syntax error, unexpected end of file at <top-level>, line 1, column 2:"},
      {"{}", "foo", "ERROR jq: error: foo/0 is not defined at <top-level>, line 1, column 1:"},
      {R"({"a": 1})", ".a.b", "ERROR jq: error (at <stdin>:0): Cannot index number with string (\"b\")"},
      {"null", R"(1, error("boom"))", "ERROR jq: error (at <stdin>:0): boom"},   // earlier results are dropped
      {"null", R"(error({"a": 1}))", "ERROR jq: error (at <stdin>:0) (not a string): {\"a\":1}"},
      {"null", R"("first line\nsecond" | halt_error)", "ERROR first line"},
      {"null", R"("  \n" | halt_error(4))", "ERROR Non-zero exit code: 4"},
      {"null", "null | halt_error(1)", "ERROR Non-zero exit code: 1"},
      {"null", "{} | halt_error(2)", "ERROR {}"},
      {"null", R"(import "a" as a; .)", "ERROR jq: error: module not found: a"},
  };
  for (const auto& c : cases) EXPECT_EQ(shown(c.json, c.filter), c.expected) << c.filter;
}

// Filters that crashed the jq 1.6 library (assertions, a null dereference, a
// division trap, C recursion) or never ended (empty matches, empty needles).
// Each must now give its answer or a clear error.
TEST(JqRun, FormerCrashersAndEndlessLoopsAnswer) {
  // Zero-width patterns still advance: "abc" has four gap positions, so gsub("") gives -a-b-c- and
  // [match(""; "g")] has length 4. indices("") is [] and index("") is null. Out-of-range times,
  // huge array indexes, a million nested reduce steps, NaN slice bounds and the smallest 64-bit
  // integer modulo -1 each answer a value or an error. Invalid code points implode to 65533,
  // U+FFFD.
  const Case cases[] = {
      {"null", R"j("abc" | gsub(""; "-"))j", "-a-b-c-"},
      {"null", R"j("abc" | gsub("x*"; "-"))j", "-a-b-c-"},
      {"null", R"j("abc" | gsub("\\b"; "|"))j", "|abc|"},
      {"null", R"j("abc" | gsub("(?=b)"; "!"))j", "a!bc"},
      {"null", R"j("aaa" | gsub("(?<x>)"; "\(.x)"))j", "aaa"},
      {"null", R"j("abc" | sub("^"; ">"; "g"))j", ">abc"},
      {"null", R"j("abc" | [match(""; "g")] | length)j", "4"},
      {"null", R"j("a,b" | indices(""))j", "[]"},
      {"null", R"j("a,b" | index(""), rindex(""))j", "[\n  null,\n  null\n]"},
      {"null", "1e20 | todate", "ERROR jq: error (at <stdin>:0): error converting number of seconds since epoch to datetime"},
      {"null", "-1e20 | todate", "ERROR jq: error (at <stdin>:0): error converting number of seconds since epoch to datetime"},
      {"null", R"j(1e300 | strflocaltime("%c"))j",
       "ERROR jq: error (at <stdin>:0): error converting number of seconds since epoch to datetime"},
      {"null", "[] | .[2147483647] = 1", "ERROR jq: error (at <stdin>:0): Array index too large"},
      {"null", ".[536870912] = 1", "ERROR jq: error (at <stdin>:0): Array index too large"},
      {"null", "reduce range(1000000) as $i (null; [.]) | length", "1"},
      {"[1, 2, 3]", ".[nan:] | length", "3"},
      {"null", R"j("abc" | .[nan:])j", "abc"},
      {"null", "-9223372036854775808 % -1", "0"},
      {"null", "[55296, 1114112, -1] | implode | explode", "[\n  65533,\n  65533,\n  65533\n]"},
  };
  for (const auto& c : cases) EXPECT_EQ(shown(c.json, c.filter), c.expected) << c.filter;
}

TEST(JqRun, NumbersKeepTheirDigits) {
  // Digits read from the input or written in the filter pass through unchanged, but arithmetic
  // turns them into doubles: 12345678901234567890 + 0 prints as 12345678901234567000, keeping 17
  // significant digits.
  const Case cases[] = {
      {R"({"id": 12345678901234567890})", ".id", "12345678901234567890"},
      {R"({"id": -12345678901234567890})", "[.id]", "[\n  -12345678901234567890\n]"},
      {R"([{"id": 98765432109876543210}])", ".[] | {id}", "{\n  \"id\": 98765432109876543210\n}"},
      {"null", "100000000000000000000001", "100000000000000000000001"},            // literal in the filter
      {R"({"n": 1.000000000000000000001})", ".n", "1.000000000000000000001"},
      {R"({"n": 12345678901234567890})", ".n + 0", "12345678901234567000"},        // arithmetic: a double
      {R"({"n": 12345678901234567890})", ".n == 12345678901234567890", "true"},
  };
  for (const auto& c : cases) EXPECT_EQ(shown(c.json, c.filter), c.expected) << c.filter;
}

// What jq 1.7 and 1.8 added, as a user writes it.
TEST(JqRun, NewerBuiltinsAndSyntax) {
  // Shared input for every row; its six numbers (a.b, a.c, n and the three in xs) are why
  // paths(type == "number") counts 6.
  const char* doc = R"({"a": {"b": 1, "c": 2}, "n": -5, "s": "  hi  ", "xs": [3, 1, 2]})";
  // The error rows on ltrimstr and splits show that a non-string input is refused, and the splits
  // message quotes the object cut short with "...".
  const Case cases[] = {
      {doc, "pick(.a.b)", "{\n  \"a\": {\n    \"b\": 1\n  }\n}"},
      {doc, ".n | abs", "5"},
      {doc, ".s | trim, ltrim, rtrim", "[\n  \"hi\",\n  \"hi  \",\n  \"  hi\"\n]"},
      {doc, R"("xabcx" | trimstr("x"))", "abc"},
      {doc, "[skip(1; .xs[])]", "[\n  1,\n  2\n]"},
      {doc, "add(.xs[])", "6"},
      {doc, "have_decnum, have_literal_numbers", "[\n  true,\n  true\n]"},
      {doc, R"(if .n < 0 then "neg" end)", "neg"},                       // if without else
      {doc, R"(.a.["b"])", "1"},                                         // .a.[…]
      {doc, R"("a%20b" | @urid)", "a b"},
      {doc, R"("a1b2" | [scan("[a-z]"; "g")])", "[\n  \"a\",\n  \"b\"\n]"},
      {doc, R"([limit(0; 1, 2)])", "[]"},
      {doc, R"(ltrimstr("x"))", "ERROR jq: error (at <stdin>:0): startswith() requires string inputs"},
      {doc, "[splits(\"a\")]", "ERROR jq: error (at <stdin>:0): object ({\"a\":{\"b\":1,\"c\":2},\"n\":-5...}) cannot be matched, as it is not a string"},
      {doc, "$__loc__.line", "1"},
      {doc, "[paths(type == \"number\")] | length", "6"},
      {doc, R"(getpath(["a", "b"]))", "1"},
      {doc, "error(null)", "ERROR jq: error (at <stdin>:0) (not a string): null"},
  };
  for (const auto& c : cases) EXPECT_EQ(shown(c.json, c.filter), c.expected) << c.filter;
}

// Unlike filter errors, input that does not parse answers the JSON parser's own message, without
// the "jq:" prefix but with a line number.
TEST(JqRun, InputThatIsNotJsonAnswersTheParserMessage) {
  std::string error = shown("{\"a\": ", ".");
  EXPECT_EQ(error.rfind("ERROR ", 0), 0u);
  EXPECT_EQ(error.find("jq:"), std::string::npos) << error;
  EXPECT_NE(error.find("line 1"), std::string::npos) << error;
}

TEST(JqRun, InputDeeperThanJqReadsIsAnError) {
  // 10,000 levels of nesting are read, and [..] yields each of those 10,000 arrays; one level more
  // is refused with the parser's depth message before any filter runs.
  EXPECT_EQ(shown(std::string(10000, '[') + std::string(10000, ']'), "[..] | length"), "10000");
  std::string deep = std::string(10001, '[') + std::string(10001, ']');
  EXPECT_EQ(shown(deep, ".").rfind("ERROR parse error: Exceeds depth limit for parsing", 0), 0u);
}

TEST(JqRun, OutputOverTheCapIsRefused) {
  // The cap is given in bytes but the message states it in whole megabytes, so a 1000-byte cap
  // reads as 0 MB; range(1000) fails because its 1000 results, gathered into one array, pass 1000
  // bytes.
  EXPECT_EQ(shown("null", "range(1000)", 1000), "ERROR Result too large: the jq output exceeds 0 MB");
  // [range(10)] fits at 52 bytes indented. [range(200)] below is only 691 bytes compact (490
  // digits, 199 commas, two brackets). It becomes 1292 bytes once each element takes a newline and
  // two spaces, so it is refused.
  EXPECT_EQ(shown("null", "[range(10)]", 1000), "[\n  0,\n  1,\n  2,\n  3,\n  4,\n  5,\n  6,\n  7,\n  8,\n  9\n]");
  // The indented text counts too, not only jq's compact lines.
  EXPECT_EQ(shown("null", "[range(200)]", 1000), "ERROR Result too large: the jq output exceeds 0 MB");
}

TEST(JqRun, ResultTextFromRawOutput) {
  // jq_result_text takes raw output with one JSON value per line, and blank lines are skipped. So
  // "\n\n" is no result and shows as empty text, while a line that is not whole JSON, such as "{",
  // fails.
  EXPECT_EQ(jq_result_text("\n\n").value(), "");
  EXPECT_EQ(jq_result_text("1\n\n2\n").value(), "[\n  1,\n  2\n]");  // empty lines are dropped
  EXPECT_EQ(jq_result_text("\"x\"\n").value(), "x");
  EXPECT_FALSE(jq_result_text("{\n").ok());
  EXPECT_TRUE(check_jq_engine().ok());
}

// A filter of a megabyte, of a few shapes: each compiles and runs, or answers jq's
// error; none takes the process down.
TEST(JqRun, MegabyteFiltersAnswer) {
  // Builds piece repeated times times, reserving first so a million appends do not regrow the
  // string.
  auto repeat = [](std::string_view piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
  };
  std::string sum = "1";
  // sum is "1" plus 500,000 "+1" terms, a filter of 1,000,001 characters whose value is 500001.
  sum += repeat("+1", 500000);
  // Rows and filters pair by index, so the filters array below must keep this order; filter stays
  // null because each filter is built at run time.
  const Case cases[] = {
      {"null", nullptr, "500001"},
      {"null", nullptr, "ERROR jq: error: memory exhausted at <top-level>, line 1, column 9997:"},
      {"null", nullptr, "1000000"},
  };
  // (A chain of 500,000 `.a` compiles for seconds before jq refuses it as too long.)
  const std::string filters[] = {sum, repeat("[", 500000) + repeat("]", 500000),
                                 "\"" + repeat("x", 1000000) + "\" | length"};
  for (std::size_t i = 0; i < std::size(filters); ++i) {
    std::string got = shown(cases[i].json, filters[i]);
    // Only the first 200 characters are compared and 20 of the filter printed, keeping a failure
    // readable; each expected text is shorter than 200.
    EXPECT_EQ(got.substr(0, 200), cases[i].expected) << filters[i].substr(0, 20);
  }
}

}  // namespace
}  // namespace quillon
