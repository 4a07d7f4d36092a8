#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct DiffRun {
  int status;
  std::string out;
};

class DiffCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("quillon-diff-cli-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string file(const std::string& name, const std::string& text) {
    auto path = dir_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  // Runs quillon-cli with the arguments (already quoted for the shell).
  DiffRun run(const std::string& args) {
    std::string command = std::string(QUILLON_CLI_PATH) + " diff " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
  }

  std::filesystem::path dir_;
};

TEST_F(DiffCliTest, ExitStatusFollowsDiff) {
  auto a = file("a.json", R"({"a":1,"b":[1,2],"c":{"d":true}})");
  auto b = file("b.json", R"({"a":2,"b":[1],"e":null})");
  auto same = file("same.json", " {\"c\":{\"d\":true},\"b\":[1,2.0],\"a\":1e0}\n");

  DiffRun different = run(a + " " + b);
  EXPECT_EQ(different.status, 1);
  EXPECT_EQ(different.out,
            "a\tChanged from 1 to 2\nb[1]\tRemoved: 2\nc\tRemoved: {\"d\":true}\ne\tAdded: null\n"
            "4 differences found\n");

  DiffRun equal = run(a + " " + same);
  EXPECT_EQ(equal.status, 0);
  EXPECT_EQ(equal.out, "No differences\n");

  DiffRun from_stdin = run("- " + b + " < " + a);
  EXPECT_EQ(from_stdin.status, 1);
  EXPECT_EQ(from_stdin.out, different.out);

  EXPECT_EQ(run(file("zero", "0") + " " + file("one", "1")).out, "(root)\tChanged from 0 to 1\n1 difference found\n");
  EXPECT_EQ(run(file("empty", "") + " " + file("obj", "{}")).status, 0);
}

TEST_F(DiffCliTest, BadInputIsStatusTwo) {
  auto good = file("good.json", "{}");
  DiffRun invalid = run(file("bad.json", "{\"a\":}") + " " + good);
  EXPECT_EQ(invalid.status, 2);
  EXPECT_NE(invalid.out.find("bad.json: Invalid JSON"), std::string::npos) << invalid.out;
  EXPECT_EQ(run(good + " " + (dir_ / "missing.json").string()).status, 2);
  EXPECT_EQ(run(good).status, 2);
  EXPECT_EQ(run("--bogus " + good + " " + good).status, 2);
}

TEST_F(DiffCliTest, JsonAnswerIsTheScreensAnswer) {
  DiffRun out = run("--json " + file("l", "[1]") + " " + file("r", "[1,{\"x\":12345678901234567890}]"));
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(out.out,
            "{\"leftValid\":true,\"rightValid\":true,\"leftError\":null,\"rightError\":null,"
            "\"entries\":[{\"path\":\"[1]\",\"type\":\"added\",\"value\":{\"x\":12345678901234567890}}],"
            "\"counts\":{\"added\":1,\"removed\":0,\"modified\":0},\"summary\":\"1 difference found\"}\n");
}

}  // namespace
