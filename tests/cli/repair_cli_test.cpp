// quillon-cli repair: output, message and exit status for each outcome.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/cli_run.h"

namespace {

using quillon::cli_test::CliRun;
using quillon::cli_test::run_cli;

// Runs quillon-cli with `input` both on standard input and in the file "in".
CliRun run_repair(const std::string& input, bool from_file) {
  // Without a file the input goes on standard input; otherwise it is written to a fresh file made
  // by mkstemp, whose path is passed and removed afterwards.
  if (!from_file) return run_cli({"repair"}, input);
  char path[] = "/tmp/quillon-repair-cli-XXXXXX";
  int fd = mkstemp(path);
  CliRun run;
  // If the file cannot be made or fully written, the default CliRun comes back and the
  // expectations fail.
  if (fd >= 0 && write(fd, input.data(), input.size()) == static_cast<ssize_t>(input.size()))
    run = run_cli({"repair", path});
  if (fd >= 0) close(fd);
  unlink(path);
  return run;
}

// Status 0 means repaired or already valid, 3 a partial repair printed as is, 1 nothing usable or
// blank input; the message always goes to standard error.
TEST(RepairCli, PrintsTheRepairAndExitsByOutcome) {
  struct Case {
    const char* input;
    int status;
    const char* out;
    const char* err;
  } cases[] = {
      {"{name: 'Ada'}", 0, "{\n  \"name\": \"Ada\"\n}\n", "JSON fixed successfully!\n"},
      {"{\"a\": 1}", 0, "{\"a\": 1}\n", "JSON is already valid!\n"},
      {"{a: 1, \"b\" @}", 3, "{\"a\": 1, \"b\" @}\n", "Partial fix applied. Some errors may remain.\n"},
      {"{\"a\" @}", 1, "", "Could not fix JSON automatically.\n"},
      {"  ", 1, "", "Please add JSON first!\n"},
  };
  for (const auto& c : cases) {
    // Each case runs from standard input and from a file, and both must give the same status,
    // output and message.
    for (bool from_file : {false, true}) {
      const CliRun run = run_repair(c.input, from_file);
      EXPECT_EQ(run.status, c.status) << c.input;
      EXPECT_EQ(run.out, c.out) << c.input;
      EXPECT_EQ(run.err, c.err) << c.input;
    }
  }
}

TEST(RepairCli, HelpNamesTheExitStatuses) {
  CliRun run = run_cli({"repair", "--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("exit 0 repaired"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("3 partly repaired"), std::string::npos) << run.out;
}

TEST(RepairCli, MissingFileFails) {
  // A file that cannot be read is status 1, not the usage status.
  EXPECT_EQ(run_cli({"repair", "/nonexistent/quillon.json"}).status, 1);
}

}  // namespace
