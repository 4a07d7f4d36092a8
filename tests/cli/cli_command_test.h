#pragma once
// A fixture for the tests of one quillon-cli command: a temporary folder for the
// files a test hands over (removed afterwards), and a runner that puts the command
// in front of the arguments.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/cli/cli_run.h"

namespace quillon::cli_test {

class CliCommandTest : public ::testing::Test {
 protected:
  explicit CliCommandTest(std::string command) : command_(std::move(command)) {}

  void SetUp() override {
    std::string dir_template = "/tmp/quillon-" + command_ + "-cli-XXXXXX";
    ASSERT_NE(mkdtemp(dir_template.data()), nullptr);
    dir_ = dir_template;
  }
  void TearDown() override {
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }

  // Writes `text` to a file of the temporary folder and answers its path.
  std::string file(const std::string& name, const std::string& text) {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  CliRun run_command(std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), command_);
    return run_cli(args, input);
  }

  std::string dir_;

 private:
  std::string command_;
};

}  // namespace quillon::cli_test
