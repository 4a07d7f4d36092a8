// The ordered rewrites one at a time (what each changes and the note it leaves)
// and in sequence; and, for every rewrite that must spare string literals, a
// literal that it would damage without that protection.
#include "core/repair/text_rewrites.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/case_names.h"
namespace quillon {
namespace {

// The number of one rewrite in the ordered list, with its input, expected text and expected notes.
struct Case {
  int rewrite;
  const char* input;
  const char* output;
  std::vector<std::string> notes;
};

// Inputs hold characters that cannot appear in test names, so each name is made from the rewrite
// number and the case's index in the instantiation. The first case is "rewrite1_0", and later
// cases of the same rewrite differ only in the index.
std::string name_of(const ::testing::TestParamInfo<Case>& info) {
  return "rewrite" + std::to_string(info.param.rewrite) + "_" + std::to_string(info.index);
}

// The case's rewrite alone gives its output and notes.
void expect_rewrite(const Case& c) {
  // Passing the same number as first and last runs that rewrite alone. Notes are compared as a
  // whole list, so a rewrite that finds nothing to change must leave no note, as with rewrite 2 on
  // an unclosed comment.
  const RewriteOutcome out = apply_rewrites(c.input, c.rewrite, c.rewrite);
  EXPECT_EQ(out.text, c.output) << c.input;
  EXPECT_EQ(out.notes, c.notes) << c.input;
}

class OneRewrite : public ::testing::TestWithParam<Case> {};

TEST_P(OneRewrite, ChangesWhatItAimsAt) { expect_rewrite(GetParam()); }

// Some rules fixed here. Rewrite 20 adds commas only at line breaks, never between two properties
// on one line. Rewrite 21 appends all missing braces before all missing brackets, whatever the
// nesting order, so {"a": [1 becomes {"a": [1}], and it leaves surplus closers alone. Rewrite 22
// wraps key-like content in braces and anything else in brackets, but leaves text that starts with
// a brace after white space unchanged. Rewrite 23 turns \' into '.
INSTANTIATE_TEST_SUITE_P(
    Rewrites, OneRewrite,
    ::testing::Values(
        Case{1, "\xEF\xBB\xBF{\"a\":\x01 1\x7F}", "{\"a\": 1}", {"Removed BOM and invalid control characters"}},
        Case{1, "{\"a\":\t\"x\x02y\"}", "{\"a\":\t\"xy\"}", {"Removed BOM and invalid control characters"}},
        Case{2, "{\"a\": 1, // note\n \"b\": /* x\n y */ 2}", "{\"a\": 1, \n \"b\":  2}", {"Removed comments"}},
        Case{2, "{/* see http://x.com */ \"a\": 1}", "{ \"a\": 1}", {"Removed comments"}},
        Case{2, "[1] /* open", "[1] /* open", {}},
        Case{3, "{\xE2\x80\x9C" "a\xE2\x80\x9D: 1}", "{\"a\": 1}", {"Normalized smart double quotes"}},
        Case{4, "{\xE2\x80\x98" "a\xE2\x80\x99: 1}", "{'a': 1}", {"Normalized smart single quotes"}},
        Case{5, R"({'a': 'it\'s', 'b': 'say "hi"'})", R"({"a": "it\'s", "b": "say \"hi\""})",
             {"Replaced single quotes with double quotes"}},
        Case{5, "[don't, 'x'y]", "[don't, 'x'y]", {}},
        Case{6, "{a = 1, b=2}", "{a : 1, b:2}", {"Replaced '=' with ':' after unquoted keys"}},
        Case{7, R"({"a" = 1, "b"=2})", R"({"a" : 1, "b":2})", {"Replaced '=' with ':' after quoted keys"}},
        Case{8, "{a: 1, $b_2 : 2}", R"({"a": 1, "$b_2" : 2})", {"Added quotes to unquoted keys"}},
        Case{9, "[1, 2, ]", "[1, 2 ]", {"Removed trailing commas"}},
        Case{9, "{\"a\": 1,\n}", "{\"a\": 1\n}", {"Removed trailing commas"}},
        Case{10, "[1,,,2]", "[1,2]", {"Removed duplicate commas"}},
        Case{11, R"({"a": 1; "b": 2;})", R"({"a": 1, "b": 2,})", {"Replaced semicolons with commas"}},
        Case{11, "[1; ;2]", "[1; ,2]", {"Replaced semicolons with commas"}},
        Case{12, "[undefined, undefinedX]", "[null, undefinedX]", {"Replaced 'undefined' with 'null'"}},
        Case{13, "[NaN,NaNa]", "[null,NaNa]", {"Replaced 'NaN' with 'null'"}},
        Case{14, "[-Infinity, Infinity, xInfinity]", "[null, null, xInfinity]", {"Replaced 'Infinity' with 'null'"}},
        Case{15, "[True,Truely]", "[true,Truely]", {"Fixed 'True' to 'true'"}},
        Case{16, "[False]", "[false]", {"Fixed 'False' to 'false'"}},
        Case{17, "[None, $None]", "[null, $null]", {"Replaced 'None' with 'null'"}},
        Case{18, "[{\"a\":1}\n  {\"b\":2}]", "[{\"a\":1},\n  {\"b\":2}]", {"Added missing commas between objects"}},
        Case{19, "[[1] [2]]", "[[1], [2]]", {"Added missing commas between arrays"}},
        Case{20, "{\"a\": 1\n\"b\": true\n \"c\": \"x\"\n\"d\": {}\n\"e\" : null}",
             "{\"a\": 1,\n\"b\": true,\n \"c\": \"x\",\n\"d\": {},\n\"e\" : null}",
             {"Added missing commas between properties"}},
        Case{20, "{\"a\": 1 \"b\": 2}", "{\"a\": 1 \"b\": 2}", {}},
        Case{21, "{\"a\": [1", "{\"a\": [1}]",
             {"Added 1 missing closing brace(s)", "Added 1 missing closing bracket(s)"}},
        Case{21, "[[{{", "[[{{}}]]", {"Added 2 missing closing brace(s)", "Added 2 missing closing bracket(s)"}},
        Case{21, "[1]]", "[1]]", {}},
        Case{22, "\"a\": 1, \"b\": 2", "{\"a\": 1, \"b\": 2}", {"Wrapped content in object braces"}},
        Case{22, "1, 2, 3", "[1, 2, 3]", {"Wrapped content in array brackets"}},
        Case{22, "\n{\"a\": 1}", "\n{\"a\": 1}", {}},
        Case{23, R"({"a": "it\'s"})", R"({"a": "it's"})", {}}),
    name_of);

// Each literal holds what the rewrite would otherwise change.
class LiteralsSpared : public ::testing::TestWithParam<Case> {};

// Output equals input except for text outside the literals. In the second case the escaped quote
// must not end the string early, or "//b" would be taken for a comment.
TEST_P(LiteralsSpared, KeepTheirContents) { expect_rewrite(GetParam()); }

// In the rewrite 7 case the backslash is itself escaped, so the first string ends after it and "="
// is a separate string, not a separator after a quoted key. In the rewrite 23 case the backslash
// before the apostrophe is escaped too, so \\' stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Rewrites, LiteralsSpared,
    ::testing::Values(
        Case{2, R"({"u": "http://a.com//b", "c": "/* not a comment */"})",
             R"({"u": "http://a.com//b", "c": "/* not a comment */"})", {}},
        Case{2, R"({"u": "a\"//b"} // gone)", R"({"u": "a\"//b"} )", {"Removed comments"}},
        Case{3, "{\"q\": \"\xE2\x80\x9Cquoted\xE2\x80\x9D\"}", "{\"q\": \"\xE2\x80\x9Cquoted\xE2\x80\x9D\"}", {}},
        Case{4, "{\"q\": \"it\xE2\x80\x99s\"}", "{\"q\": \"it\xE2\x80\x99s\"}", {}},
        Case{5, R"({"q": "say 'hi' to 'them'"})", R"({"q": "say 'hi' to 'them'"})", {}},
        Case{6, R"({"e": "{a = 1}"})", R"({"e": "{a = 1}"})", {}},
        Case{7, R"(["a\\", "=", "b"])", R"(["a\\", "=", "b"])", {}},
        Case{8, R"({"t": "{a: 1, b: 2}"})", R"({"t": "{a: 1, b: 2}"})", {}},
        Case{9, R"({"t": "a, ]"})", R"({"t": "a, ]"})", {}},
        Case{10, R"({"t": "a,,b"})", R"({"t": "a,,b"})", {}},
        Case{11, R"({"t": "x; y"})", R"({"t": "x; y"})", {}},
        Case{12, R"({"t": "undefined"})", R"({"t": "undefined"})", {}},
        Case{13, R"({"t": "NaN"})", R"({"t": "NaN"})", {}},
        Case{14, R"({"t": "-Infinity"})", R"({"t": "-Infinity"})", {}},
        Case{15, R"({"t": "True"})", R"({"t": "True"})", {}},
        Case{16, R"({"t": "False"})", R"({"t": "False"})", {}},
        Case{17, R"({"t": "None"})", R"({"t": "None"})", {}},
        Case{18, R"({"t": "} {"})", R"({"t": "} {"})", {}},
        Case{19, R"({"t": "] ["})", R"({"t": "] ["})", {}},
        // A literal left open on its line: the 1 is its content, not a value.
        Case{20, "{\"t\": \"1\n\"b\": 2}", "{\"t\": \"1\n\"b\": 2}", {}},
        Case{21, R"({"t": "{[" )", R"({"t": "{[" })", {"Added 1 missing closing brace(s)"}},
        Case{22, R"("http://x", "y")", R"(["http://x", "y"])", {"Wrapped content in array brackets"}},
        Case{23, R"({"p": "C:\\'x'"})", R"({"p": "C:\\'x'"})", {}}),
    name_of);

// Like Case without a rewrite number, because every rewrite runs.
struct Sequence {
  const char* input;
  const char* output;
  std::vector<std::string> notes;
};

class AllRewrites : public ::testing::TestWithParam<Sequence> {};

// Called with the input alone, apply_rewrites runs every rewrite in order, and the notes come out
// in that order. For example, single quotes (5) come before unquoted keys (8), which come before
// trailing commas (9).
TEST_P(AllRewrites, RunInOrder) {
  const Sequence& c = GetParam();
  const RewriteOutcome out = apply_rewrites(c.input);
  EXPECT_EQ(out.text, c.output) << c.input;
  EXPECT_EQ(out.notes, c.notes) << c.input;
}

INSTANTIATE_TEST_SUITE_P(
    Rewrites, AllRewrites,
    ::testing::Values(
        Sequence{"{name: 'Ada', age: 36,}", R"({"name": "Ada", "age": 36})",
                 {"Replaced single quotes with double quotes", "Added quotes to unquoted keys",
                  "Removed trailing commas"}},
        Sequence{R"({"a": undefined, "b": NaN, "c": -Infinity, "d": Infinity})",
                 R"({"a": null, "b": null, "c": null, "d": null})",
                 {"Replaced 'undefined' with 'null'", "Replaced 'NaN' with 'null'",
                  "Replaced 'Infinity' with 'null'"}},
        Sequence{"{'ok': True, 'none': None}", R"({"ok": true, "none": null})",
                 {"Replaced single quotes with double quotes", "Fixed 'True' to 'true'",
                  "Replaced 'None' with 'null'"}},
        Sequence{"[\n{\"a\": 1}\n{\"b\": 2}\n]", "[\n{\"a\": 1},\n{\"b\": 2}\n]",
                 {"Added missing commas between objects"}},
        Sequence{R"({ "a": 1)", R"({ "a": 1})", {"Added 1 missing closing brace(s)"}},
        // Strings keep their words, slashes and quotes.
        Sequence{R"({'msg': 'None of it', "url": "http://x//y", 'q': "it's"})",
                 R"({"msg": "None of it", "url": "http://x//y", "q": "it's"})",
                 {"Replaced single quotes with double quotes"}},
        Sequence{"{\"a\": 1} // trailing note", "{\"a\": 1} ", {"Removed comments"}}),
    test::NameFrom<&Sequence::input>());

TEST(TextRewrites, StayLinearOnLongRuns) {
  // Blank lines after a value, apostrophe escapes and unclosed comments are
  // where backtracking patterns go quadratic.
  std::string blank = "{\"a\": 1" + std::string(100'000, '\n') + "\"b\" 2}";
  std::string escapes = "[" + std::string(100'000, '\'');
  // Index 0 is the bracket, and every odd index from 1 becomes a backslash. The text is therefore
  // 50,000 escaped apostrophes, \' repeated, after an open bracket.
  for (std::size_t k = 1; k < escapes.size(); k += 2) escapes[k] = '\\';
  std::string comments;
  // 25,000 comments opened and never closed, each followed by an open bracket.
  for (int k = 0; k < 25'000; ++k) comments += "/* [";
  for (const std::string& text : {blank, escapes, comments}) {
    const RewriteOutcome out = apply_rewrites(text);
    // Only non-empty output is asserted. The test checks that the runs finish, with no explicit
    // time limit.
    EXPECT_FALSE(out.text.empty());
  }
}

}  // namespace
}  // namespace quillon
