// quillon-cli format, minify, stringify, unstringify and validate, run as a
// user would: text in through a file or standard input, result, message and
// exit status out.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/document/parse.h"
#include "core/document/write.h"
#include "tests/cli/cli_run.h"

namespace {

namespace fs = std::filesystem;

using quillon::cli_test::CliRun;
using quillon::cli_test::run_cli;
using quillon::cli_test::run_cli_words;

// Reads the whole file in binary through rdbuf, so the bytes are kept exactly as stored.
std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class DocumentCli : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel test processes apart; tests in one process reuse the
    // directory, and TearDown removes it each time.
    dir_ = fs::temp_directory_path() / ("quillon-document-cli-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path write(const std::string& name, const std::string& text) {
    fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  CliRun run(const std::string& words, const std::string& input = "") { return run_cli_words(words, input); }

  fs::path dir_;
};

TEST_F(DocumentCli, FormatOfTwitterIsTheIndentedWriting) {
  fs::path twitter = fs::path(QUILLON_CORPUS_DIR) / "bench" / "twitter.json";
  // The corpus file is optional, so the test is skipped when it is absent.
  if (!fs::exists(twitter)) GTEST_SKIP() << "no corpus";
  std::string text = slurp(twitter);
  auto doc = quillon::parse_json(text);
  ASSERT_TRUE(doc.ok());
  CliRun r = run("format", text);
  EXPECT_EQ(r.status, 0);
  // The expected text comes from the library's own parse_json and write_json with
  // Layout::Indented, plus the CLI's one line break.
  EXPECT_EQ(r.out, quillon::write_json(doc.value(), 0, quillon::Layout::Indented) + "\n");
  CliRun from_file = run_cli({"format", twitter.string()});
  EXPECT_EQ(from_file.out, r.out);
}

TEST_F(DocumentCli, ActionsKeepNumbersADoubleCannotHold) {
  // id exceeds the signed 64-bit range, safe is 2^53 + 1 (the first integer a double cannot hold),
  // and 1e400 overflows a double. All three must stay as written, while 1.50 is expected back as
  // 1.5.
  const std::string input = R"({"id": 12345678901234567890, "safe": 9007199254740993, "huge": 1e400, "x": 1.50})";
  struct Case {
    const char* command;
    std::string out;
  };
  const Case cases[] = {
      {"format", "{\n  \"id\": 12345678901234567890,\n  \"safe\": 9007199254740993,\n  \"huge\": 1e400,\n  \"x\": 1.5\n}\n"},
      {"minify", R"({"id":12345678901234567890,"safe":9007199254740993,"huge":1e400,"x":1.5})" "\n"},
      {"stringify", R"("{\"id\":12345678901234567890,\"safe\":9007199254740993,\"huge\":1e400,\"x\":1.5}")" "\n"},
  };
  for (const auto& c : cases) {
    CliRun r = run(c.command, input);
    EXPECT_EQ(r.status, 0) << c.command << r.err;
    EXPECT_EQ(r.out, c.out) << c.command;
  }
  // Unstringifying the stringified text must give exactly what minify gives.
  CliRun back = run("unstringify", cases[2].out);
  EXPECT_EQ(back.out, cases[1].out);
}

TEST_F(DocumentCli, FailuresPrintTheWindowsMessage) {
  struct Case {
    const char* command;
    const char* input;
    const char* err;
  };
  const Case cases[] = {
      {"format", "{\"a\":}", "Invalid JSON: Expected a value but found '}' at line 1, column 6\n"},
      {"stringify", "[1,]", "Invalid JSON: Expected a value but found ']' at line 1, column 4. Trailing commas are not allowed in JSON\n"},
      {"unstringify", "{\"a\":1}", "JSON is already parsed \xE2\x80\x94 it is not a string.\n"},
      {"format", "  \n", "Please add JSON first!\n"},
      {"minify", "", "Please add JSON first!\n"},
      {"validate", "{\"__proto__\":1}",
       "Disallowed property name \"__proto__\" Please check your JSON and try again. Or use the JSON Fixer to fix your JSON.\n"},
      {"validate", "{", "Invalid JSON! Please check your JSON and try again. Or use the JSON Fixer to fix your JSON.\n"},
  };
  // Every failure means status 1, empty standard output and exactly this message on standard
  // error.
  for (const auto& c : cases) {
    CliRun r = run(c.command, c.input);
    EXPECT_EQ(r.status, 1) << c.command << " " << c.input;
    EXPECT_EQ(r.out, "") << c.command;
    EXPECT_EQ(r.err, c.err) << c.command;
  }
  CliRun missing = run_cli({"format", (dir_ / "missing.json").string()});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("missing.json"), std::string::npos);
}

TEST_F(DocumentCli, MinifyOfInvalidJsonCollapsesOnlyOutsideStrings) {
  // Invalid JSON is still minified. Each run of line breaks and spaces outside strings becomes one
  // space, the final line break is dropped, the spaces inside "a   b" stay, and the status is 0.
  CliRun r = run("minify", "{\n  \"a   b\":  1,,\n}\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "{ \"a   b\": 1,, }\n");
}

TEST_F(DocumentCli, ValidateIsSilentOnGoodTextAndNotesMarkup) {
  CliRun ok = run("validate", R"({"a":[1,2]})");
  EXPECT_EQ(ok.status, 0);
  EXPECT_EQ(ok.out + ok.err, "");
  CliRun markup = run("validate", R"({"a":"<script>alert(1)</script>"})");
  EXPECT_EQ(markup.status, 0);
  EXPECT_EQ(markup.err,
            "JSON contains strings that resemble HTML or scripts. The viewer escapes output; only share data you trust.\n");
}

TEST_F(DocumentCli, MillionNestedArrays) {
  std::string deep(1'000'000, '[');
  deep.append(1'000'000, ']');
  CliRun validate = run("validate", deep);
  EXPECT_EQ(validate.status, 1);
  // rfind with position 0 matches only at the start, so this checks that the message begins with
  // the nesting error.
  EXPECT_EQ(validate.err.rfind("JSON nesting exceeds 64 levels", 0), 0u);
  CliRun minify = run("minify", deep);
  EXPECT_EQ(minify.status, 0);
  // Minify returns the million-deep text unchanged. EXPECT_TRUE keeps gtest from printing two
  // strings of two million bytes on failure.
  EXPECT_TRUE(minify.out == deep + "\n");
}

TEST_F(DocumentCli, WrongUsageAndHelp) {
  for (const char* args : {"format a.json b.json", "minify --pretty", "validate --x=1"}) {
    // A second file, an unknown flag and an unknown option each give status 2 with the usage text.
    CliRun r = run(args, "{}");
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find("Usage: quillon-cli"), std::string::npos) << args;
  }
  CliRun help = run("--help");
  EXPECT_EQ(help.status, 0);
  // Help lists each command two spaces in, followed by " [FILE]".
  for (const char* command : {"format [--indent N] [--tab]", "minify", "stringify", "unstringify", "validate"})
    EXPECT_NE(help.out.find(std::string("  ") + command + " [FILE]"), std::string::npos) << command;
}

}  // namespace
