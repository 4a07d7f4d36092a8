#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct TypesRun {
  int status;
  std::string out;
  std::string err;
};

std::string shell_quoted(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string read_all(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Runs quillon-cli with `input` on standard input (and in the file "in").
TypesRun run_types(const std::vector<std::string>& args, const std::string& input = "") {
  char dir_template[] = "/tmp/quillon-types-cli-XXXXXX";
  const std::string dir = mkdtemp(dir_template);
  std::ofstream(dir + "/in", std::ios::binary) << input;
  std::string command = "cd " + dir + " && " + shell_quoted(QUILLON_CLI_PATH);
  for (const auto& arg : args) command += " " + shell_quoted(arg);
  command += " < in > out 2> err";
  int raw = std::system(command.c_str());
  TypesRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_all(dir + "/out"), read_all(dir + "/err")};
  std::system(("rm -rf " + dir).c_str());
  return run;
}

TEST(TypesCli, GeneratesFromStandardInputOrAFile) {
  const std::string sample = R"({"userName":"a","address":{"city":"b"}})";
  TypesRun go = run_types({"types", "--lang", "go"}, sample);
  EXPECT_EQ(go.status, 0) << go.err;
  EXPECT_EQ(go.out,
            "package main\n\ntype Root struct {\n\tUserName string `json:\"userName\"`\n"
            "\tAddress Address `json:\"address\"`\n}\n\ntype Address struct {\n\tCity string `json:\"city\"`\n}\n");

  // TypeScript output has no final line break of its own; the command adds one.
  TypesRun ts = run_types({"types", "--lang", "typescript", "--name", "User", "in"}, sample);
  EXPECT_EQ(ts.status, 0) << ts.err;
  EXPECT_EQ(ts.out,
            "export interface UserAddress {\n  city: string;\n}\n\n"
            "export interface User {\n  userName: string;\n  address: UserAddress;\n}\n");

  TypesRun blank = run_types({"types", "--lang=kotlin"}, " \n");
  EXPECT_EQ(blank.status, 0) << blank.err;
  EXPECT_EQ(blank.out, "class Root(\n\n)\n");
}

TEST(TypesCli, ReportsBadInputAndUsage) {
  TypesRun invalid = run_types({"types", "--lang", "rust"}, "{\"a\":}");
  EXPECT_EQ(invalid.status, 1);
  EXPECT_EQ(invalid.out, "");
  EXPECT_NE(invalid.err.find("Invalid JSON. Please check your JSON syntax. (line 1, column"), std::string::npos)
      << invalid.err;

  for (const auto& args : std::vector<std::vector<std::string>>{
           {"types"}, {"types", "--lang", "cobol"}, {"types", "--lang", "go", "a", "b"}, {"types", "--bogus"}}) {
    TypesRun run = run_types(args, "{}");
    EXPECT_EQ(run.status, 2) << args.back();
    EXPECT_NE(run.err.find("Languages: typescript, php, python, go, java, csharp, rust, kotlin, swift"),
              std::string::npos)
        << run.err;
  }

  TypesRun missing = run_types({"types", "--lang", "go", "no-such-file.json"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_FALSE(missing.err.empty());
}

TEST(TypesCli, TheCallAnswersTheCodeAsItsBody) {
  TypesRun run = run_types({"call", "generate_types", R"({"language":"python","rootName":"Item"})"}, "[5]");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "from typing import Any, List\n\nItem = List[int]\n\n");

  TypesRun unknown = run_types({"call", "generate_types", R"({"language":"perl"})"}, "{}");
  EXPECT_EQ(unknown.status, 1);
  EXPECT_EQ(unknown.err, "Unknown language: perl\n");
}

}  // namespace
