// quillon-cli jq with jq's own flags: each result as jq writes it (-c, -r, -j,
// --indent, --tab), what the filter sees (-s, -n, --arg, --argjson,
// --slurpfile) and the exit status from the last result (-e).
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/cli/cli_run.h"

namespace {

using quillon::cli_test::CliRun;
using quillon::cli_test::run_cli;

const char* const kDoc = R"({"users": [{"name": "Ada", "id": 1}, {"name": "Bob", "id": 2}], "none": null})";

TEST(JqFlagsCli, OutputForms) {
  struct Case {
    std::vector<std::string> args;
    const char* out;
  } cases[] = {
      // The panel's form stays the default: results gathered, a string as its text.
      {{"jq", ".users[].name"}, "[\n  \"Ada\",\n  \"Bob\"\n]\n"},
      {{"jq", "-c", ".users[]"}, "{\"name\":\"Ada\",\"id\":1}\n{\"name\":\"Bob\",\"id\":2}\n"},
      {{"jq", "--compact-output", ".users[0].id, .none"}, "1\nnull\n"},
      {{"jq", "-c", ".users[].name"}, "\"Ada\"\n\"Bob\"\n"},
      {{"jq", "-r", ".users[].name"}, "Ada\nBob\n"},
      {{"jq", "-rc", ".users[0], .users[0].name"}, "{\"name\":\"Ada\",\"id\":1}\nAda\n"},
      {{"jq", "-j", ".users[].name, 3"}, "AdaBob3"},
      {{"jq", "-r", ".users[0]"}, "{\n  \"name\": \"Ada\",\n  \"id\": 1\n}\n"},  // jq's indented form
      {{"jq", "--indent", "3", ".users[1]"}, "{\n   \"name\": \"Bob\",\n   \"id\": 2\n}\n"},
      {{"jq", "--tab", "{a: [1]}"}, "{\n\t\"a\": [\n\t\t1\n\t]\n}\n"},
      {{"jq", "-c", ".users | map(.id)"}, "[1,2]\n"},
      {{"jq", "-c", "empty"}, ""},
  };
  for (const auto& c : cases) {
    CliRun r = run_cli(c.args, kDoc);
    EXPECT_EQ(r.status, 0) << c.args[1] << ": " << r.err;
    EXPECT_EQ(r.out, c.out) << c.args[1] << " " << c.args.back();
  }
}

TEST(JqFlagsCli, InputsAndVariables) {
  char path[] = "/tmp/quillon-slurpfile-XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  std::ofstream(path) << "{\"k\": 1}\n[2]\n";
  struct Case {
    std::vector<std::string> args;
    std::string input;
    const char* out;
  } cases[] = {
      {{"jq", "-c", "-s", "."}, "1 [2]\n{\"a\": 3}", "[1,[2],{\"a\":3}]\n"},  // any number of values
      {{"jq", "-sc", "map(.id)"}, "{\"id\": 1}\n{\"id\": 2}\n", "[1,2]\n"},
      {{"jq", "-n", "-c", "[1, 2]"}, "not read", "[1,2]\n"},
      {{"jq", "-c", "--arg", "who", "Ada", ".users[] | select(.name == $who) | .id"}, kDoc, "1\n"},
      {{"jq", "-c", "--argjson", "n", "{\"x\": [2]}", "-n", "$n.x[0] + 1"}, "", "3\n"},
      {{"jq", "-c", "-n", "--slurpfile", "v", path, "$v"}, "", "[{\"k\":1},[2]]\n"},
      {{"jq", "-c", "-n", "--arg", "a", "1", "--argjson", "b", "2", "$ARGS.named"}, "", "{\"a\":\"1\",\"b\":2}\n"},
      // -s and --arg with the panel's form.
      {{"jq", "-s", "length"}, "1 2 3", "3\n"},
      {{"jq", "--arg", "x", "hi", "-n", "$x"}, "", "hi\n"},
  };
  for (const auto& c : cases) {
    CliRun r = run_cli(c.args, c.input);
    EXPECT_EQ(r.status, 0) << c.args.back() << ": " << r.err;
    EXPECT_EQ(r.out, c.out) << c.args.back();
  }
  unlink(path);
}

TEST(JqFlagsCli, ExitStatusFromTheLastResult) {
  struct Case {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{"jq", "-e", ".users"}, 0},
      {{"jq", "-e", ".none"}, 1},
      {{"jq", "-e", ".users[0].id == 2"}, 1},
      {{"jq", "-e", "false, 1"}, 0},  // the last result counts
      {{"jq", "-e", "1, null"}, 1},
      {{"jq", "-e", "empty"}, 4},
      {{"jq", "-ec", ".users[] | select(.id > 5)"}, 4},
      {{"jq", "-e", ".users | error"}, 5},
      {{"jq", "-e", ".users |"}, 3},
      {{"jq", "-e", "halt_error(7)"}, 7},
      // Without -e: 0 for any result, 1 for a failure.
      {{"jq", ".none"}, 0},
      {{"jq", "-c", "empty"}, 0},
      {{"jq", "-c", ".users |"}, 1},
  };
  for (const auto& c : cases) {
    CliRun r = run_cli(c.args, kDoc);
    EXPECT_EQ(r.status, c.status) << c.args.back() << ": " << r.err;
  }
}

TEST(JqFlagsCli, FailuresAndWrongUsage) {
  // jq's form prints what came before a runtime error, and jq's message.
  CliRun r = run_cli({"jq", "-c", ".users[] | .id, error(\"stop\")"}, kDoc);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "1\n");
  EXPECT_EQ(r.err, "jq: error (at <stdin>:0): stop\n");
  // The panel's form prints only the first line of the message.
  r = run_cli({"jq", "-s", ".[] | .a"}, "1");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "jq: error (at <stdin>:0): Cannot index number with string (\"a\")\n");
  r = run_cli({"jq", "-c", "."}, "{bad");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("line 1"), std::string::npos) << r.err;
  r = run_cli({"jq", "-c", "-s", "."}, "1 {bad");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("jq: error"), std::string::npos) << r.err;

  r = run_cli({"jq", "-c", "-1"}, "{}");  // a filter may begin with a minus
  EXPECT_EQ(r.out, "-1\n");
  r = run_cli({"jq", "--argjson", "x", "{", "."}, "{}");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "jq: Invalid JSON text passed to --argjson\n");
  r = run_cli({"jq", "--slurpfile", "x", "/nonexistent/values.json", "."}, "{}");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("/nonexistent/values.json"), std::string::npos) << r.err;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"jq", "-x", "."}, {"jq", "--arg", "x"}, {"jq", "--indent", "8", "."},
        {"jq", "--indent"}, {"jq", "-c"}, {"jq", ".", "a.json", "b.json"}, {"jq", "--unknown", "."}}) {
    r = run_cli(args, "{}");
    EXPECT_EQ(r.status, 2) << args.back();
    EXPECT_NE(r.err.find("Usage: quillon-cli jq"), std::string::npos) << args.back();
  }
}

}  // namespace
