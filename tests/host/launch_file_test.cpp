#include "host/files/launch_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

using quillon::host::launch_file_path;

namespace {

class LaunchFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/quillon-launch-XXXXXX";
    dir_ = mkdtemp(pattern);
    readme_ = dir_ + "/README";
    std::ofstream(readme_) << "hello";
    other_ = dir_ + "/notes.txt";
    std::ofstream(other_) << "x";
    subdir_ = dir_ + "/folder";
    mkdir(subdir_.c_str(), 0700);
  }
  void TearDown() override { std::system(("rm -rf " + dir_).c_str()); }
  std::string dir_, readme_, other_, subdir_;
};

TEST_F(LaunchFile, FollowsTheArgumentRules) {
  struct Case {
    std::vector<std::string> args;
    std::optional<std::string> expected;
  };
  const std::vector<Case> cases = {
      {{"quillon"}, std::nullopt},
      {{"quillon", "--verbose", "data.json"}, "data.json"},          // options skipped, relative kept
      {{"quillon", "NOTES.JSON"}, "NOTES.JSON"},                      // any case, not checked for existence
      {{"quillon", "-x.json"}, std::nullopt},                         // an option, never the file
      {{"quillon", subdir_}, std::nullopt},                           // a directory is not a file
      {{"quillon", readme_}, readme_},                                // existing file without extension
      {{"quillon", "missing.txt", other_, readme_}, other_},          // first qualifying wins
      {{"quillon", ".json"}, std::nullopt},                           // a dot-file has no extension
      {{"quillon", "dir.json/file"}, std::nullopt},                   // the extension is the last component's
      {{"quillon", "a.json", "b.json"}, "a.json"},
      {{"quillon", std::string("bad\xff.json"), "ok.json"}, "ok.json"},  // not valid text: skipped
      {{"quillon", "", "x.Json"}, "x.Json"},
  };
  for (const auto& c : cases) {
    std::string label;
    for (const auto& a : c.args) label += a + " ";
    EXPECT_EQ(launch_file_path(c.args), c.expected) << label;
  }
}

}  // namespace
