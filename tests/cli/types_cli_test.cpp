/*
 * Tests quillon-cli types and the generate_types call through the command line. Each run gets a
 * fresh temporary directory holding the input as the file "in", passes that directory to run_cli
 * and removes it afterwards, so the file argument "in" can name the same text that is fed on
 * standard input. Output is compared whole for several languages, and usage errors must exit with
 * status 2 and list the supported languages.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <filesystem>

#include "tests/cli/cli_run.h"

namespace {

using quillon::cli_test::CliRun;
using quillon::cli_test::run_cli;

// Runs quillon-cli with `input` on standard input (and in the file "in").
CliRun run_types(const std::vector<std::string>& args, const std::string& input = "") {
  char dir_template[] = "/tmp/quillon-types-cli-XXXXXX";
  const std::string dir = mkdtemp(dir_template);
  // The file is written and closed before the run, so the command can read it.
  std::ofstream(dir + "/in", std::ios::binary) << input;
  CliRun run = run_cli(args, input, dir);
  std::filesystem::remove_all(dir);
  return run;
}

TEST(TypesCli, GeneratesFromStandardInputOrAFile) {
  const std::string sample = R"({"userName":"a","address":{"city":"b"}})";
  CliRun go = run_types({"types", "--lang", "go"}, sample);
  EXPECT_EQ(go.status, 0) << go.err;
  EXPECT_EQ(go.out,
            "package main\n\ntype Root struct {\n\tUserName string `json:\"userName\"`\n"
            "\tAddress Address `json:\"address\"`\n}\n\ntype Address struct {\n\tCity string `json:\"city\"`\n}\n");

  // TypeScript output has no final line break of its own; the command adds one.
  CliRun ts = run_types({"types", "--lang", "typescript", "--name", "User", "in"}, sample);
  EXPECT_EQ(ts.status, 0) << ts.err;
  EXPECT_EQ(ts.out,
            "export interface UserAddress {\n  city: string;\n}\n\n"
            "export interface User {\n  userName: string;\n  address: UserAddress;\n}\n");

  // Blank input is not an error: it gives an empty root class with status 0.
  CliRun blank = run_types({"types", "--lang=kotlin"}, " \n");
  EXPECT_EQ(blank.status, 0) << blank.err;
  EXPECT_EQ(blank.out, "class Root(\n\n)\n");
}

TEST(TypesCli, ReportsBadInputAndUsage) {
  // Invalid JSON gives status 1, no output, and a message with its line and column.
  CliRun invalid = run_types({"types", "--lang", "rust"}, "{\"a\":}");
  EXPECT_EQ(invalid.status, 1);
  EXPECT_EQ(invalid.out, "");
  EXPECT_NE(invalid.err.find("Invalid JSON. Please check your JSON syntax. (line 1, column"), std::string::npos)
      << invalid.err;

  // Missing --lang, an unknown language, two files and an unknown option are each usage errors
  // with status 2.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"types"}, {"types", "--lang", "cobol"}, {"types", "--lang", "go", "a", "b"}, {"types", "--bogus"}}) {
    CliRun run = run_types(args, "{}");
    EXPECT_EQ(run.status, 2) << args.back();
    EXPECT_NE(run.err.find("Languages: typescript, php, python, go, java, csharp, rust, kotlin, swift"),
              std::string::npos)
        << run.err;
  }

  CliRun missing = run_types({"types", "--lang", "go", "no-such-file.json"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_FALSE(missing.err.empty());
}

TEST(TypesCli, TheCallAnswersTheCodeAsItsBody) {
  // The call takes its options as a JSON argument and the sample on standard input, and prints the
  // generated code itself rather than a JSON wrapper.
  CliRun run = run_types({"call", "generate_types", R"({"language":"python","rootName":"Item"})"}, "[5]");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "from typing import Any, List\n\nItem = List[int]\n\n");

  CliRun unknown = run_types({"call", "generate_types", R"({"language":"perl"})"}, "{}");
  EXPECT_EQ(unknown.status, 1);
  EXPECT_EQ(unknown.err, "Unknown language: perl\n");
}

}  // namespace
