// quillon-cli diff: its exit status, its lines and its JSON answer.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/cli/cli_command_test.h"

namespace {

using quillon::cli_test::CliCommandTest;
using quillon::cli_test::CliRun;
using quillon::cli_test::read_file;

class DiffCli : public CliCommandTest {
 protected:
  // Hands the command name "diff" to CliCommandTest; diff() then forwards to its run_command.
  DiffCli() : CliCommandTest("diff") {}
  CliRun diff(std::vector<std::string> args, const std::string& input = "") { return run_command(std::move(args), input); }
};

TEST_F(DiffCli, ExitStatusFollowsDiff) {
  const std::string a = file("a.json", R"({"a":1,"b":[1,2],"c":{"d":true}})");
  const std::string b = file("b.json", R"({"a":2,"b":[1],"e":null})");
  // This file differs from a only in key order, spacing, 2.0 and 1e0, so the expected "No
  // differences" shows that values are compared, not their spelling.
  const std::string same = file("same.json", " {\"c\":{\"d\":true},\"b\":[1,2.0],\"a\":1e0}\n");

  CliRun different = diff({a, b});
  EXPECT_EQ(different.status, 1) << different.err;
  // Each difference is one line: the path, a tab, then the change. A summary with the count comes
  // last, and differences give status 1.
  EXPECT_EQ(different.out,
            "a\tChanged from 1 to 2\nb[1]\tRemoved: 2\nc\tRemoved: {\"d\":true}\ne\tAdded: null\n"
            "4 differences found\n");

  CliRun equal = diff({a, same});
  EXPECT_EQ(equal.status, 0) << equal.err;
  EXPECT_EQ(equal.out, "No differences\n");

  // "-" reads that side from standard input, with the same result as reading the file.
  CliRun from_stdin = diff({"-", b}, read_file(a));
  EXPECT_EQ(from_stdin.status, 1) << from_stdin.err;
  EXPECT_EQ(from_stdin.out, different.out);

  // A top-level scalar has the path "(root)", and a count of one uses the singular "difference".
  EXPECT_EQ(diff({file("zero", "0"), file("one", "1")}).out, "(root)\tChanged from 0 to 1\n1 difference found\n");
  // An empty file compares equal to {}.
  EXPECT_EQ(diff({file("empty", ""), file("obj", "{}")}).status, 0);
}

TEST_F(DiffCli, BadInputIsStatusTwo) {
  const std::string good = file("good.json", "{}");
  CliRun invalid = diff({file("bad.json", "{\"a\":}"), good});
  // Invalid or unreadable input and wrong arguments give status 2, which keeps them apart from 1
  // (differences found).
  EXPECT_EQ(invalid.status, 2);
  EXPECT_NE(invalid.err.find("bad.json: Invalid JSON"), std::string::npos) << invalid.err;
  EXPECT_EQ(diff({good, dir_ + "/missing.json"}).status, 2);
  EXPECT_EQ(diff({good}).status, 2);
  EXPECT_EQ(diff({"--bogus", good, good}).status, 2);
}

TEST_F(DiffCli, JsonAnswerIsTheScreensAnswer) {
  // The 20-digit integer is too large for a double to hold exactly, yet it comes back digit for
  // digit in the entry's value.
  CliRun out = diff({"--json", file("l", "[1]"), file("r", "[1,{\"x\":12345678901234567890}]")});
  EXPECT_EQ(out.status, 1) << out.err;
  EXPECT_EQ(out.out,
            "{\"leftValid\":true,\"rightValid\":true,\"leftError\":null,\"rightError\":null,"
            "\"entries\":[{\"path\":\"[1]\",\"type\":\"added\",\"value\":{\"x\":12345678901234567890}}],"
            "\"counts\":{\"added\":1,\"removed\":0,\"modified\":0},\"summary\":\"1 difference found\"}\n");
}

}  // namespace
