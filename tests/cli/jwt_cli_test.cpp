/*
 * Runs the jwt command and checks the decoded header, payload, raw signature and claim times it
 * prints, both as text and with --json. --now fixes the current time in seconds, so the expiry
 * verdicts are the same on every run. The token comes from an argument or from standard input. Bad
 * tokens give status 1 with a fixed message; wrong arguments give 2 with the usage text.
 */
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

// {"alg":"HS256","typ":"JWT"} . {"sub":"42","iat":1700000000,"exp":1700003600}
const std::string kToken =
    "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJzdWIiOiI0MiIsImlhdCI6MTcwMDAwMDAwMCwiZXhwIjoxNzAwMDAzNjAwfQ.c2ln";

TEST(JwtCli, PrintsTheDecodedParts) {
  // --now equals the iat value here, so no expiry verdict follows the exp time. Claim times are
  // printed in UTC with milliseconds.
  CliRun run = run_cli({"jwt", "--now", "1700000000", kToken});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "Header\n{\n  \"alg\": \"HS256\",\n  \"typ\": \"JWT\"\n}\n\n"
            "Payload\n{\n  \"sub\": \"42\",\n  \"iat\": 1700000000,\n  \"exp\": 1700003600\n}\n\n"
            "Signature (raw)\nc2ln\n\n"
            "Claims\niat  2023-11-14T22:13:20.000Z\nexp  2023-11-14T23:13:20.000Z\n");
}

TEST(JwtCli, ReadsStandardInputAndJudgesExpiry) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"jwt", "--now", "1700003600"}, {"jwt", "--now=1700003600", "-"}}) {
    // A "Bearer " prefix and a trailing line break on standard input are accepted. The first case
    // has no FILE argument, and the second reads "-".
    CliRun run = run_cli(args, "Bearer " + kToken + "\n");
    EXPECT_EQ(run.status, 0) << run.err;
    // Here --now equals exp exactly, and that already counts as expired.
    EXPECT_NE(run.out.find("exp  2023-11-14T23:13:20.000Z · expired\n"), std::string::npos) << run.out;
  }
}

TEST(JwtCli, JsonAnswerIsTheCallResult) {
  CliRun run = run_cli({"jwt", "--json", "--now", "1700003600", kToken});
  EXPECT_EQ(run.status, 0) << run.err;
  // rfind at position 0 checks only the prefix. The header is carried as a string that holds
  // indented JSON.
  EXPECT_EQ(run.out.rfind("{\"error\":null,\"token\":{\"header\":\"{\\n  \\\"alg\\\"", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("{\"name\":\"exp\",\"seconds\":1700003600,\"utc\":\"2023-11-14T23:13:20.000Z\","
                         "\"inCalendar\":true,\"status\":\"expired\",\"text\":\"2023-11-14T23:13:20.000Z · expired\"}"),
            std::string::npos)
      << run.out;

  run = run_cli({"jwt", "--json", "a.b"});
  EXPECT_EQ(run.status, 1);
  // With --json, a failure still goes to standard output as an object with error set and token
  // null, and the status is 1.
  EXPECT_EQ(run.out, "{\"error\":\"Invalid JWT: expected header.payload.signature\",\"token\":null}\n");
}

TEST(JwtCli, FailuresAndUsage) {
  struct Case {
    std::vector<std::string> args;
    std::string input;
    int status;
    std::string error;
  };
  const std::vector<Case> cases = {
      {{"jwt", "a.b"}, "", 1, "Invalid JWT: expected header.payload.signature\n"},
      {{"jwt", "W10.e30.x"}, "", 1, "Invalid JWT header: expected a JSON object\n"},
      {{"jwt"}, "  \n", 1, "No token given: expected header.payload.signature\n"},
      {{"jwt", "-"}, std::string(32769, 'a'), 1, "Token is too large. Max paste size is 32 KB.\n"},
      {{"jwt", "--verify", kToken}, "", 2, ""},
      {{"jwt", "--now", "soon", kToken}, "", 2, ""},
      {{"jwt", kToken, kToken}, "", 2, ""},
  };
  for (const auto& c : cases) {
    CliRun run = run_cli(c.args, c.input);
    EXPECT_EQ(run.status, c.status) << c.args.back();
    EXPECT_EQ(run.out, "") << c.args.back();
    // Usage errors have no fixed message, so these cases only look for the usage line.
    if (!c.error.empty()) EXPECT_EQ(run.err, c.error) << c.args.back();
    else EXPECT_NE(run.err.find("Usage: quillon-cli jwt"), std::string::npos) << run.err;
  }
}

}  // namespace
