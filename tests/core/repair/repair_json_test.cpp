// The whole repair: which stage answers, the notes it leaves, the outcome the
// Fix action shows, and that every success is valid JSON by our own parser.
#include "core/repair/repair_json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/api/call_table.h"
#include "core/api/document_store.h"
#include "core/document/parse.h"
#include "tests/core/case_names.h"

namespace quillon {
namespace {

// An input, the indented text repair_json must give, and the exact ordered list of notes it must
// leave.
struct Case {
  const char* input;
  const char* fixed;
  std::vector<std::string> changes;
};

class Repairs : public ::testing::TestWithParam<Case> {};

// The last check re-parses the fixed text with parse_json, so every expected success is also valid
// JSON by the project's own parser. The first case shows that already valid input is still
// re-indented with two spaces and loses its surrounding white space.
TEST_P(Repairs, AnswerIndentedJsonAndTheirNotes) {
  const Case& c = GetParam();
  const RepairResult r = repair_json(c.input);
  EXPECT_TRUE(r.success) << c.input;
  EXPECT_EQ(r.fixed, c.fixed) << c.input;
  EXPECT_EQ(r.changes, c.changes) << c.input;
  EXPECT_TRUE(parse_json(r.fixed).ok()) << r.fixed;
}

// The final note tells which stage answered. When the rewrites alone produce valid JSON, the notes
// end with "JSON successfully fixed and formatted!". When the engine had to finish the job, that
// note is replaced by "Repaired remaining syntax with the local engine", as in the last two cases.
INSTANTIATE_TEST_SUITE_P(
    Stages, Repairs,
    ::testing::Values(
        Case{"  {\"a\":[1,2]}\n", "{\n  \"a\": [\n    1,\n    2\n  ]\n}", {"JSON is already valid"}},
        Case{"{name: 'Ada', age: 36,}", "{\n  \"name\": \"Ada\",\n  \"age\": 36\n}",
             {"Replaced single quotes with double quotes", "Added quotes to unquoted keys",
              "Removed trailing commas", "JSON successfully fixed and formatted!"}},
        Case{R"({"a": undefined, "b": NaN, "c": -Infinity, "d": Infinity})",
             "{\n  \"a\": null,\n  \"b\": null,\n  \"c\": null,\n  \"d\": null\n}",
             {"Replaced 'undefined' with 'null'", "Replaced 'NaN' with 'null'", "Replaced 'Infinity' with 'null'",
              "JSON successfully fixed and formatted!"}},
        Case{"{'ok': True, 'none': None}", "{\n  \"ok\": true,\n  \"none\": null\n}",
             {"Replaced single quotes with double quotes", "Fixed 'True' to 'true'", "Replaced 'None' with 'null'",
              "JSON successfully fixed and formatted!"}},
        Case{"[\n{\"a\": 1}\n{\"b\": 2}\n]", "[\n  {\n    \"a\": 1\n  },\n  {\n    \"b\": 2\n  }\n]",
             {"Added missing commas between objects", "JSON successfully fixed and formatted!"}},
        Case{"{ \"a\": 1", "{\n  \"a\": 1\n}",
             {"Added 1 missing closing brace(s)", "JSON successfully fixed and formatted!"}},
        Case{"\"a\": 1, \"b\": 2", "{\n  \"a\": 1,\n  \"b\": 2\n}",
             {"Wrapped content in object braces", "JSON successfully fixed and formatted!"}},
        Case{"1, 2, 3", "[\n  1,\n  2,\n  3\n]",
             {"Wrapped content in array brackets", "JSON successfully fixed and formatted!"}},
        // What the user wrote inside strings survives every rewrite.
        Case{"{'note': 'None of it', \"url\": \"http://x//y\", \"s\": \"True; \\\"x\\\" = 1, }\"}",
             "{\n  \"note\": \"None of it\",\n  \"url\": \"http://x//y\",\n  \"s\": \"True; \\\"x\\\" = 1, }\"\n}",
             {"Replaced single quotes with double quotes", "JSON successfully fixed and formatted!"}},
        // The rewrites leave a defect; the engine finishes the job.
        Case{"{a: 1 b: 2}", "{\n  \"a\": 1,\n  \"b\": 2\n}",
             {"Added quotes to unquoted keys", "Repaired remaining syntax with the local engine"}},
        Case{"[1 2 3]", "[\n  1,\n  2,\n  3\n]", {"Repaired remaining syntax with the local engine"}}),
    test::NameFrom<&Case::input>());

// Both texts hold nothing but white space, the second including a UTF-8 no-break space. Each gives
// no success, an empty fixed text and no notes at all, whereas repair_engine refuses empty input
// with a message.
TEST(RepairJson, EmptyInputIsNoRepair) {
  for (const char* text : {"", " \n\t\xC2\xA0"}) {
    const RepairResult r = repair_json(text);
    EXPECT_FALSE(r.success);
    EXPECT_EQ(r.fixed, "");
    EXPECT_TRUE(r.changes.empty());
  }
}

// On failure, fixed holds the text after whatever rewrites applied. If a rewrite changed
// something, its notes are followed by "Some fixes applied but JSON is still invalid". If nothing
// changed, the text comes back as given with the single note "Could not fix automatically".
TEST(RepairJson, FailureKeepsTheRewrittenText) {
  const RepairResult improved = repair_json(R"({a: 1, "b" @})");
  EXPECT_FALSE(improved.success);
  EXPECT_EQ(improved.fixed, R"({"a": 1, "b" @})");
  EXPECT_EQ(improved.changes, (std::vector<std::string>{"Added quotes to unquoted keys",
                                                        "Some fixes applied but JSON is still invalid"}));

  const RepairResult untouched = repair_json(R"({"a" @})");
  EXPECT_FALSE(untouched.success);
  EXPECT_EQ(untouched.fixed, R"({"a" @})");
  EXPECT_EQ(untouched.changes, std::vector<std::string>{"Could not fix automatically"});
}

// 100,000 newlines separate a value from the next key. The test must finish, the missing comma
// must be added, and the blank lines must vanish when the result is formatted.
TEST(RepairJson, LongRunsOfBlankLinesStayFast) {
  const std::string text = "{\"a\": 1" + std::string(100'000, '\n') + "\"b\": 2}";
  const RepairResult r = repair_json(text);
  EXPECT_TRUE(r.success);
  EXPECT_EQ(r.fixed, "{\n  \"a\": 1,\n  \"b\": 2\n}");
}

TEST(RepairJson, DeepNestingIsWrittenCompact) {
  // Indented, this would need about depth squared bytes.
  const std::string open(100'000, '[');
  // 100,000 closers are added and the result is written compact, not indented. The note carries
  // the count, as in "Added 100000 missing closing bracket(s)".
  const RepairResult r = repair_json(open);
  EXPECT_TRUE(r.success);
  EXPECT_EQ(r.fixed, open + std::string(100'000, ']'));
  EXPECT_EQ(r.changes, (std::vector<std::string>{"Added 100000 missing closing bracket(s)",
                                                 "JSON successfully fixed and formatted!"}));
}

// An input for fix_json and the outcome it must give: status, notice kind, user message, and
// whether the editor text gets replaced.
struct Fix {
  const char* text;
  FixStatus status;
  const char* notice;
  const char* message;
  bool replaces;
};

class FixAction : public ::testing::TestWithParam<Fix> {};

// notice is a C string, so EXPECT_STREQ compares its characters rather than pointers.
TEST_P(FixAction, AnswersTheNotificationAndWhetherTheTextChanges) {
  const Fix& f = GetParam();
  const FixOutcome outcome = fix_json(f.text);
  EXPECT_EQ(outcome.status, f.status) << f.text;
  EXPECT_STREQ(outcome.notice, f.notice) << f.text;
  EXPECT_EQ(outcome.message, f.message) << f.text;
  EXPECT_EQ(outcome.replaces_text, f.replaces) << f.text;
}

// Partial and Failed differ only in whether the text changed. Trimming the surrounding white space
// counts as a change: the same @ error gives Partial with replaces true when padded, and Failed
// with replaces false when already trimmed.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, FixAction,
    ::testing::Values(
        Fix{"  \n ", FixStatus::Empty, "info", "Please add JSON first!", false},
        Fix{" {\"a\": 1} ", FixStatus::AlreadyValid, "info", "JSON is already valid!", false},
        Fix{"{a: 1}", FixStatus::Fixed, "success", "JSON fixed successfully!", true},
        Fix{"{a: 1, \"b\" @}", FixStatus::Partial, "warning", "Partial fix applied. Some errors may remain.", true},
        // Nothing could be fixed, but the white space around it was trimmed.
        Fix{"  {\"a\" @}\n", FixStatus::Partial, "warning", "Partial fix applied. Some errors may remain.", true},
        Fix{"{\"a\" @}", FixStatus::Failed, "error", "Could not fix JSON automatically.", false}),
    test::NameFrom<&Fix::text>());

}  // namespace
}  // namespace quillon

namespace quillon {
namespace {

// "repair_json" is sent through the call table with an empty second argument. The reply JSON
// carries status and notice as lower-case strings, the message, and the replace and success flags.
// The repaired text itself comes back separately in out.body. "{a: 1,}" leaves three notes: quoted
// keys, removed trailing commas, and the success note.
TEST(RepairCall, AnswersTheOutcomeForTheWorkspace) {
  DocumentStore documents;
  const CallOutput out = call("repair_json", "", "{a: 1,}", documents);
  ASSERT_TRUE(out.ok) << out.error;
  auto reply = parse_json(out.json);
  ASSERT_TRUE(reply.ok()) << out.json;
  const Document& d = reply.value();
  // Reads a string member of the reply's root object by name and copies it into a std::string.
  auto text = [&](const char* name) { return std::string(d.string(*d.find(d.root(), name))); };
  EXPECT_EQ(text("status"), "fixed");
  EXPECT_EQ(text("notice"), "success");
  EXPECT_EQ(text("message"), "JSON fixed successfully!");
  EXPECT_EQ(out.body, "{\n  \"a\": 1\n}");  // the new editor text, as the bulk body
  EXPECT_EQ(d.kind(*d.find(d.root(), "replace")), Kind::True);
  EXPECT_EQ(d.kind(*d.find(d.root(), "success")), Kind::True);
  EXPECT_EQ(d.size(*d.find(d.root(), "changes")), 3u);
}

}  // namespace
}  // namespace quillon
