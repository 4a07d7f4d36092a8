/*
 * Runs the built CLI's encode and decode commands through run_cli and checks exit status, standard
 * output and standard error. Each test gets a fresh temporary directory, and file() writes named
 * inputs into it. Results are expected as follows: status 0 with one trailing line break on
 * success, 1 with a message and empty output when a conversion or read fails, and 2 when the
 * arguments are wrong.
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

class CodecCli : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir_template[] = "/tmp/quillon-codec-cli-XXXXXX";
    // mkdtemp fills in the XXXXXX of the local array; copying the result into dir_ keeps the path
    // alive after SetUp returns.
    dir_ = mkdtemp(dir_template);
  }
  // Removes the directory together with every file that file() wrote, so no test sees another's
  // inputs.
  void TearDown() override { std::system(("rm -rf " + dir_).c_str()); }

  std::string file(const std::string& name, const std::string& content) {
    std::string path = dir_ + "/" + name;
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // its path reaches the CLI.
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

  CliRun run(const std::vector<std::string>& args, const std::string& input = "") { return run_cli(args, input); }

  std::string dir_;
};

TEST_F(CodecCli, EncodesAFileAsOneLine) {
  CliRun r = run({"encode", "--scheme", "hex", file("hi.txt", "Hi")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "48 69\n");
  // Without a FILE argument the text comes from standard input; the option also works in its
  // --scheme=value form.
  r = run({"encode", "--scheme=morse"}, "SOS help");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "... --- ... / .... . .-.. .--.\n");
}

TEST_F(CodecCli, DecodeDropsTheFinalLineBreakOnly) {
  CliRun r = run({"decode", "--scheme", "base64", "-"}, "SGk=\n");
  EXPECT_EQ(r.status, 0) << r.err;
  // The input's own trailing line break is removed before decoding.
  EXPECT_EQ(r.out, "Hi\n");  // the output ends with a line break of its own
  r = run({"decode", "--scheme", "ascii"}, "72 105\r\n");
  EXPECT_EQ(r.out, "Hi\n");
  // Only one final line break is removed, so "72 105 " still splits into "72", "105" and an empty
  // piece, which decodes to a NUL byte; the explicit length of 4 keeps that NUL in the expected
  // string.
  r = run({"decode", "--scheme", "ascii"}, "72 105 \n");  // the space still ends in an empty piece
  EXPECT_EQ(r.out, std::string("Hi\0\n", 4));
}

TEST_F(CodecCli, EncodeThenDecodeGivesTheFileBack) {
  // The text holds two-byte and four-byte UTF-8 sequences and a final line break, and all of them
  // must survive each round trip.
  const std::string text = "line one\nzwei \xC3\xBC \xF0\x9F\x98\x80\n";
  for (std::string scheme : {"url", "ascii", "unicode", "binary", "hex", "rot13"}) {
    CliRun encoded = run({"encode", "--scheme", scheme, file("text.txt", text)});
    ASSERT_EQ(encoded.status, 0) << scheme << ": " << encoded.err;
    // The encoded output is saved with its trailing line break, which decode removes again.
    CliRun decoded = run({"decode", "--scheme", scheme, file("encoded.txt", encoded.out)});
    ASSERT_EQ(decoded.status, 0) << scheme << ": " << decoded.err;
    EXPECT_EQ(decoded.out, text) << scheme;
  }
}

TEST_F(CodecCli, ConversionFailuresExitOne) {
  CliRun r = run({"decode", "--scheme", "url"}, "100%");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "Error decoding: URI malformed\n");
  // A three-byte UTF-8 character lies outside Latin1, so base64 encoding fails with status 1.
  r = run({"encode", "--scheme", "base64"}, "\xE2\x82\xAC");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Error encoding: The string to be encoded contains characters outside of the Latin1 range.\n");
  r = run({"decode", "--scheme", "base64", dir_ + "/missing.txt"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("missing.txt"), std::string::npos);
}

TEST_F(CodecCli, UsageErrorsExitTwo) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"encode"},
                                               {"decode", "--scheme", "base32"},
                                               {"encode", "--scheme"},
                                               {"decode", "--scheme", "hex", "a", "b"},
                                               {"encode", "--mode", "x"}}) {
    CliRun r = run(args);
    // args.back() names the failing case in the message.
    EXPECT_EQ(r.status, 2) << args.back();
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(r.err.empty());
  }
  CliRun r = run({"decode", "--scheme", "base32"});
  // The unknown-scheme message lists every accepted scheme in this order.
  EXPECT_NE(r.err.find("base64, url, ascii, unicode, binary, hex, base64url, rot13, morse"), std::string::npos);
}

}  // namespace
