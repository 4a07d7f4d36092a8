// quillon-cli repair: output, message and exit status for each outcome.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct CliRun {
  int status;
  std::string out;
  std::string err;
};

std::string quoted(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string slurp(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Runs quillon-cli with `input` both on standard input and in the file "in".
CliRun run_repair(const std::string& input, bool from_file) {
  char dir_template[] = "/tmp/quillon-repair-cli-XXXXXX";
  const std::string dir = mkdtemp(dir_template);
  std::ofstream(dir + "/in", std::ios::binary) << input;
  std::string command = quoted(QUILLON_CLI_PATH) + " repair";
  command += from_file ? " " + quoted(dir + "/in") + " < /dev/null" : " < " + dir + "/in";
  command += " > " + dir + "/out 2> " + dir + "/err";
  const int raw = std::system(command.c_str());
  CliRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(dir + "/out"), slurp(dir + "/err")};
  std::system(("rm -rf " + quoted(dir)).c_str());
  return run;
}

TEST(RepairCli, PrintsTheRepairAndExitsByOutcome) {
  struct Case {
    const char* input;
    int status;
    const char* out;
    const char* err;
  } cases[] = {
      {"{name: 'Ada'}", 0, "{\n  \"name\": \"Ada\"\n}\n", "JSON fixed successfully!\n"},
      {"{\"a\": 1}", 0, "{\"a\": 1}", "JSON is already valid!\n"},
      {"{a: 1, \"b\" @}", 3, "{\"a\": 1, \"b\" @}\n", "Partial fix applied. Some errors may remain.\n"},
      {"{\"a\" @}", 1, "", "Could not fix JSON automatically.\n"},
      {"  ", 1, "", "Please add JSON first!\n"},
  };
  for (const auto& c : cases) {
    for (bool from_file : {false, true}) {
      const CliRun run = run_repair(c.input, from_file);
      EXPECT_EQ(run.status, c.status) << c.input;
      EXPECT_EQ(run.out, c.out) << c.input;
      EXPECT_EQ(run.err, c.err) << c.input;
    }
  }
}

TEST(RepairCli, HelpNamesTheExitStatuses) {
  const std::string command = quoted(QUILLON_CLI_PATH) + " repair --help";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
  EXPECT_EQ(WEXITSTATUS(pclose(pipe)), 0);
  EXPECT_NE(out.find("exit 0 repaired"), std::string::npos) << out;
  EXPECT_NE(out.find("3 partly repaired"), std::string::npos) << out;
}

TEST(RepairCli, MissingFileFails) {
  const std::string command = quoted(QUILLON_CLI_PATH) + " repair /nonexistent/quillon.json 2>/dev/null";
  EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 1);
}

}  // namespace
