// What every quillon-cli command's output has in common: a final line break,
// jq's colours on a terminal (-C and -M, NO_COLOR), and Format's indentation.
#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/cli_run.h"

namespace {

using quillon::cli_test::CliRun;
using quillon::cli_test::run_cli;

// Runs quillon-cli with its standard output on a terminal (a pseudo-terminal)
// and `environment` as its whole environment; answers what it wrote there.
std::string run_on_terminal(const std::vector<std::string>& args, const std::vector<std::string>& environment) {
  int master = -1, slave = -1;
  // On failure this returns a text with no escape sequence, so tests that expect colour fail
  // instead of passing by accident.
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return "no terminal";
  // Standard input is /dev/null, so the CLI must read the document from a FILE argument. Standard
  // error is not redirected.
  int input = open("/dev/null", O_RDONLY);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input, 0);
  posix_spawn_file_actions_adddup2(&actions, slave, 1);
  std::vector<char*> argv{const_cast<char*>(QUILLON_CLI_PATH)};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const auto& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = -1;
  // envp replaces the whole environment, so NO_COLOR or JQ_COLORS from the test's own environment
  // cannot reach the child.
  const bool started = posix_spawn(&pid, QUILLON_CLI_PATH, &actions, nullptr, argv.data(), envp.data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  // Once the parent's copy of the slave side is closed, the child holds the only writer. After it
  // exits, read on the master stops returning data and the loop ends.
  close(slave);
  close(input);
  std::string out;
  char buffer[4096];
  // Reading happens before waitpid, so the child can never block on a full terminal buffer while
  // the parent waits for it.
  for (ssize_t n; started && (n = read(master, buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
  close(master);
  if (started) waitpid(pid, nullptr, 0);
  return out;
}

// Any escape sequence introducer counts as colour.
bool coloured(const std::string& text) { return text.find("\033[") != std::string::npos; }

TEST(OutputCli, EveryResultEndsWithALineBreak) {
  struct Case {
    std::vector<std::string> args;
    std::string input;
  } cases[] = {
      {{"format"}, "[1]"},
      {{"minify"}, "[1]"},
      {{"stringify"}, "[1]"},
      {{"unstringify"}, R"("abc")"},
      {{"import", "--name", "a.yaml"}, "a: 1"},
      {{"import", "--name", "a.txt"}, "plain"},
      {{"export", "--format", "yaml"}, "[1]"},
      {{"export", "--format", "csv"}, R"([{"a":1}])"},
      {{"encode", "--scheme", "base64"}, "Hi"},
      {{"decode", "--scheme", "base64"}, "SGk="},
      {{"repair"}, "[1]"},
      {{"repair"}, "{a: 1}"},
      {{"jq", "."}, "[1]"},
      {{"jq", "-c", ".[]"}, "[1, 2]"},
      {{"jsonpath", "$[0]"}, "[1]"},
      {{"types", "--lang", "go"}, R"({"a":1})"},
      {{"schema", "generate"}, R"({"a":1})"},
  };
  for (const auto& c : cases) {
    CliRun r = run_cli(c.args, c.input);
    // For example, "import --name" labels a failing case.
    std::string name = c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
    EXPECT_EQ(r.status, 0) << name << ": " << r.err;
    ASSERT_FALSE(r.out.empty()) << name;
    EXPECT_EQ(r.out.back(), '\n') << name;
    // The last two bytes must not both be line breaks; for a one-byte output, substr(0) compares
    // the whole text.
    EXPECT_NE(r.out.substr(r.out.size() > 1 ? r.out.size() - 2 : 0), "\n\n") << name << ": one line break, not two";
  }
}

TEST(OutputCli, ColoursAsJqWhenAskedAndNeverWhenPiped) {
  const std::string doc = R"({"a":[1,"x",null,true]})";
  // run_cli sends standard output to a file, not a terminal, so there is no colour unless it is
  // asked for.
  EXPECT_FALSE(coloured(run_cli({"format"}, doc).out));  // piped: plain
  const std::string pretty = run_cli({"-C", "format"}, doc).out;
  // jq's colours: member names bold blue, strings green, null grey, the rest
  // in the default colour, brackets and punctuation bold.
  EXPECT_NE(pretty.find("\033[1;34m\"a\"\033[0m"), std::string::npos) << pretty;
  EXPECT_NE(pretty.find("\033[0;32m\"x\"\033[0m"), std::string::npos) << pretty;
  EXPECT_NE(pretty.find("\033[0;90mnull\033[0m"), std::string::npos) << pretty;
  EXPECT_NE(pretty.find("\033[0;39m1\033[0m"), std::string::npos) << pretty;
  EXPECT_NE(pretty.find("\033[1;39m[\033[0m"), std::string::npos) << pretty;
  // The last five bytes are the four-byte reset sequence followed by the line break.
  EXPECT_EQ(pretty.substr(pretty.size() - 5), "\033[0m\n");  // the colour ends before the line break

  // -C and -M anywhere among the arguments; the last one wins.
  EXPECT_TRUE(coloured(run_cli({"minify", "-C"}, doc).out));
  // Of -C and -M, the one that comes later wins, wherever it stands.
  EXPECT_FALSE(coloured(run_cli({"-C", "minify", "-M"}, doc).out));
  EXPECT_TRUE(coloured(run_cli({"jq", "-C", ".a"}, doc).out));
  EXPECT_TRUE(coloured(run_cli({"jq", "-cC", ".a"}, doc).out));
  EXPECT_TRUE(coloured(run_cli({"jsonpath", "--color-output", "$.a"}, doc).out));
  // Every command's JSON, not only the document's.
  EXPECT_TRUE(coloured(run_cli({"-C", "suggest"}, doc).out));
  EXPECT_TRUE(coloured(run_cli({"-C", "schema", "generate"}, doc).out));
  EXPECT_TRUE(coloured(run_cli({"-C", "schema", "library", "AWS S3 Bucket"}, "").out));
  // A jq string result is text, not JSON: never coloured.
  EXPECT_EQ(run_cli({"jq", "-C", ".a[1]"}, doc).out, "x\n");
  EXPECT_EQ(run_cli({"jq", "-rC", ".a[1]"}, doc).out, "x\n");
  // Text that is not JSON passes through uncoloured.
  EXPECT_EQ(run_cli({"-C", "export", "--format", "yaml"}, "[1]").out, "- 1\n");
  // Removing colour keeps the text as it was.
  std::string plain;
  for (std::size_t i = 0; i < pretty.size(); ++i) {
    // Skips from each ESC to the next 'm', which ends its sequence; the loop's ++i then moves past
    // the 'm'.
    if (pretty[i] == '\033') i = pretty.find('m', i);
    else plain += pretty[i];
  }
  EXPECT_EQ(plain, run_cli({"format"}, doc).out);
}

TEST(OutputCli, ColoursOnATerminalUnlessNoColorIsSet) {
  // A minimal PATH is needed because run_on_terminal gives the child only the environment listed
  // here.
  const std::string path = "PATH=/usr/bin:/bin";
  char file[] = "/tmp/quillon-colour-XXXXXX";
  int fd = mkstemp(file);
  ASSERT_GE(fd, 0);
  // The document goes into a file because run_on_terminal's standard input is /dev/null.
  ASSERT_EQ(write(fd, "[1]", 3), 3);
  close(fd);
  EXPECT_TRUE(coloured(run_on_terminal({"format", file}, {path})));
  EXPECT_FALSE(coloured(run_on_terminal({"format", file}, {path, "NO_COLOR=1"})));
  // NO_COLOR set to an empty value is treated as unset, so colour stays on.
  EXPECT_TRUE(coloured(run_on_terminal({"format", file}, {path, "NO_COLOR="})));  // empty: not set
  // An explicit -C wins over NO_COLOR.
  EXPECT_TRUE(coloured(run_on_terminal({"-C", "format", file}, {path, "NO_COLOR=1"})));
  EXPECT_FALSE(coloured(run_on_terminal({"format", "-M", file}, {path})));
  unlink(file);
}

TEST(OutputCli, JqColorsReplacesTheColours) {
  // run_cli passes environ to the child, so this setting reaches it. It is removed right after the
  // run so that later tests get the default colours.
  setenv("JQ_COLORS", "4;31", 1);  // null underlined red
  CliRun r = run_cli({"-C", "format"}, "[null]");
  unsetenv("JQ_COLORS");
  EXPECT_NE(r.out.find("\033[4;31mnull"), std::string::npos) << r.out;
}

TEST(OutputCli, FormatIndentsAsAsked) {
  const std::string doc = R"({"a":[1,{"b":"  x"}],"c":{}})";
  struct Case {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"format"}, "{\n  \"a\": [\n    1,\n    {\n      \"b\": \"  x\"\n    }\n  ],\n  \"c\": {}\n}\n"},
      {{"format", "--indent", "4"},
       "{\n    \"a\": [\n        1,\n        {\n            \"b\": \"  x\"\n        }\n    ],\n    \"c\": {}\n}\n"},
      {{"format", "--indent=1"}, "{\n \"a\": [\n  1,\n  {\n   \"b\": \"  x\"\n  }\n ],\n \"c\": {}\n}\n"},
      {{"format", "--indent", "0"}, "{\n\"a\": [\n1,\n{\n\"b\": \"  x\"\n}\n],\n\"c\": {}\n}\n"},  // as jq --indent 0
      {{"format", "--tab"}, "{\n\t\"a\": [\n\t\t1,\n\t\t{\n\t\t\t\"b\": \"  x\"\n\t\t}\n\t],\n\t\"c\": {}\n}\n"},
  };
  for (const auto& c : cases) {
    CliRun r = run_cli(c.args, doc);
    EXPECT_EQ(r.status, 0) << c.args.back() << ": " << r.err;
    EXPECT_EQ(r.out, c.out) << c.args.back();
  }
  // 8 and 12 are out of range, and -1, "x" and the empty string are not accepted counts. Each
  // gives status 2 and no output.
  for (const char* bad : {"8", "-1", "x", "", "12"}) {
    CliRun r = run_cli({"format", "--indent", bad}, doc);
    EXPECT_EQ(r.status, 2) << bad;
    EXPECT_EQ(r.out, "") << bad;
  }
}

TEST(OutputCli, FormatIndentsABigDocumentWrittenInPieces) {
  // Big enough for the writer to hand its output on in many pieces.
  std::string doc = "[";
  // 200000 objects, with a comma before every one but the first, make a document of several
  // megabytes.
  for (int i = 0; i < 200000; ++i) doc += std::string(i ? "," : "") + R"({"k":[)" + std::to_string(i) + "]}";
  doc += "]";
  CliRun two = run_cli({"format"}, doc);
  CliRun tab = run_cli({"format", "--tab"}, doc);
  ASSERT_EQ(tab.status, 0);
  std::string expected;
  // Builds the expected tab output from the two-space output. Every two leading spaces become one
  // tab, and the rest of the line is copied with its line break, so "    1," becomes "\t\t1,".
  // Each line ends in a line break, so find never returns npos.
  for (std::size_t i = 0; i < two.out.size();) {
    std::size_t spaces = 0;
    while (two.out[i + spaces] == ' ') ++spaces;
    expected.append(spaces / 2, '\t');
    std::size_t end = two.out.find('\n', i) + 1;
    expected.append(two.out, i + spaces, end - i - spaces);
    i = end;
  }
  // EXPECT_TRUE keeps gtest from printing both multi-megabyte strings on failure.
  EXPECT_TRUE(tab.out == expected);
}

}  // namespace
