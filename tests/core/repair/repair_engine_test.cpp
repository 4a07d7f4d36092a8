// The lenient engine on its own: what it rebuilds, what it refuses, and that
// deep or unterminated input neither overflows the stack nor takes long.
#include "core/repair/repair_engine.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/core/case_names.h"
namespace quillon {
namespace {

// One input and the exact text repair_engine must return for it, both kept as C strings so raw
// literals full of quotes can be written directly.
struct Case {
  const char* input;
  const char* output;
};

class EngineRepairs : public ::testing::TestWithParam<Case> {};

// The ASSERT stops a case the engine refuses and prints its message. The output is then compared
// byte for byte, so the spacing the engine keeps is part of the expectation: in the first case the
// removed comment leaves two spaces before "ok".
TEST_P(EngineRepairs, GivesTheRebuiltText) {
  const Case& c = GetParam();
  auto result = repair_engine(c.input);
  ASSERT_TRUE(result.ok()) << c.input << " -> " << result.error().message;
  EXPECT_EQ(result.value(), c.output) << c.input;
}

// Each case's test name is built from its input by test::NameFrom.
INSTANTIATE_TEST_SUITE_P(
    Rules, EngineRepairs,
    ::testing::Values(
        // Names quoted, trailing comma and comment gone, the spacing kept.
        Case{"{name: 'Ada', tags: [1, 2, ], /* note */ ok: True}",
             R"({"name": "Ada", "tags": [1, 2 ],  "ok": true})"},
        Case{R"({"a": 1, "b": [1, 2)", R"({"a": 1, "b": [1, 2]})"},
        Case{"{\"a\":1}\n{\"b\":2}", "[\n{\"a\":1},\n{\"b\":2}\n]"},
        Case{"{\"a\":1}\n{\"b\":2}\n", "[\n{\"a\":1},\n{\"b\":2}\n\n]"},
        Case{R"(callback({"a": 1});)", R"({"a": 1})"},
        Case{"```json\n{\"a\":1}\n```", "\n{\"a\":1}\n"},
        Case{R"("Hello " + "world")", R"("Hello world")"},
        Case{R"({"url": https://host/x?y=1})", R"({"url": "https://host/x?y=1"})"},
        Case{"[0123, -.5, 2.]", R"(["0123", -0.5, 2.0])"},
        Case{"[1e, -, .5e+]", "[1e0, -0, 0.5e+0]"},
        Case{"[123abc, -e5]", R"(["123abc", "-e5"])"},
        Case{"[undefined, nullable]", R"([null, "nullable"])"},
        Case{"[True, False, None, true]", "[true, false, null, true]"},
        Case{R"({"a": 1}})", R"({"a": 1})"},
        Case{R"({"a" 1})", R"({"a": 1})"},
        Case{R"({"a": })", R"({"a": null})"},
        Case{R"({"a")", R"({"a":null})"},
        Case{R"("he said "hi" there")", R"("he said \"hi\" there")"},
        // Quotes of every kind, and strings left open.
        Case{"[\xE2\x80\x9Cleft\xE2\x80\x9D, \xE2\x80\x98single\xE2\x80\x99, `tick`]",
             R"(["left", "single", "tick"])"},
        Case{R"(&quot;a &lt; b&quot;)", R"("a < b")"},
        Case{R"(\"abc\")", R"("abc")"},
        Case{R"(["abc)", R"(["abc"])"},
        Case{"{\"a\": \"x,\n\"b\": 2}", "{\"a\": \"x\",\n\"b\": 2}"},
        Case{R"({"a": "b, "c": 1})", R"({"a": "b", "c": 1})"},
        Case{"\"line\\\nbreak\"", R"("line\nbreak")"},
        Case{"'it\\'s'", R"("it's")"},
        Case{"\"tab\there\"", R"("tab\there")"},
        // Structure rebuilt around the values.
        Case{"[1 2 3]", "[1, 2, 3]"},
        Case{"{a:1 b:2}", R"({"a":1, "b":2})"},
        Case{"[1, ..., 3]", "[1,  3]"},
        Case{"{,\"a\":1}", R"({"a":1})"},
        Case{"[/ab+c/i]", R"(["/ab+c/","i"])"},
        Case{"{\"a\":\xC2\xA0" "1}", R"({"a": 1})"},
        Case{"[foo bar , baz]", R"(["foo bar" , "baz"])"},
        Case{"[1]\n", "[1]\n"}),
    test::NameFrom<&Case::input>());

// An input the engine must reject, and the whole message it must give, position included.
struct Refusal {
  const char* input;
  const char* message;
};

class EngineRefuses : public ::testing::TestWithParam<Refusal> {};

// If the engine accepts, the ASSERT prints what it produced. The message is compared whole, so the
// way positions are counted is fixed by these cases. For example, in {"a": 1} x the x follows
// eight characters and a space, giving position 9. An input of only white space ends at its
// length: "  \n " gives 4.
TEST_P(EngineRefuses, WithAPositionedMessage) {
  const Refusal& r = GetParam();
  auto result = repair_engine(r.input);
  ASSERT_FALSE(result.ok()) << r.input << " -> " << result.value();
  EXPECT_EQ(result.error().message, r.message);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, EngineRefuses,
    ::testing::Values(
        Refusal{"", "Unexpected end of json string at position 0"},
        Refusal{"  \n ", "Unexpected end of json string at position 4"},
        Refusal{R"({"a": 1} x)", R"(Unexpected character "x" at position 9)"},
        Refusal{R"({"a" @})", "Colon expected at position 5"},
        Refusal{"{:1}", "Object key expected at position 1"},
        Refusal{R"(["\u12G4"])", R"(Invalid unicode character "\u12G4" at position 2)"},
        Refusal{"[\"a\x01\"]", R"(Invalid character "\u0001" at position 3)"},
        Refusal{R"(\x)", R"(Unexpected character "\\" at position 0)"},
        // Positions count UTF-16 code units: the emoji before the x is two.
        Refusal{"[\"\xF0\x9F\x98\x80\"] x", R"(Unexpected character "x" at position 7)"}),
    test::NameFrom<&Refusal::input>());

TEST(RepairEngine, EscapeCutShortAtTheEndDropsTheRest) {
  auto result = repair_engine(R"(["ab\u12)");
  ASSERT_TRUE(result.ok()) << result.error().message;
  EXPECT_EQ(result.value(), R"(["ab"])");
}

TEST(RepairEngine, DeepNestingUsesNoStack) {
  // Deep enough to overflow the stack of a recursive reader; the million of
  // the benchmark takes longer than a test should.
  const std::string open(300'000, '[');
  // 300,000 opening brackets must come back followed by exactly 300,000 closers, with nothing in
  // between.
  auto result = repair_engine(open);
  ASSERT_TRUE(result.ok()) << result.error().message;
  EXPECT_EQ(result.value(), open + std::string(300'000, ']'));
}

// The closers are placed straight after the last value, so "]}" follows the 2 and the trailing
// "\n\n  " stays at the very end.
TEST(RepairEngine, ClosesBeforeTrailingWhiteSpace) {
  auto result = repair_engine("{\"a\": [1, 2\n\n  ");
  ASSERT_TRUE(result.ok()) << result.error().message;
  EXPECT_EQ(result.value(), "{\"a\": [1, 2]}\n\n  ");
}

}  // namespace
}  // namespace quillon
