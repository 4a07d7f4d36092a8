/*
 * Exercises the file functions in a fresh temporary directory for each test. Reading checks UTF-8,
 * writing replaces a file whole and keeps its mode, and failures carry system messages. The
 * chosen-file functions serve only paths that were first allowed in a ChosenPaths.
 */
#include "host/files/file_access.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>

using namespace quillon::host;

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class FileAccess : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's with a unique suffix and creates the directory.
    char pattern[] = "/tmp/quillon-files-XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  // Write permission is given back first so that the read-only directory made by one test can be
  // removed.
  void TearDown() override { std::system(("chmod -R u+w " + dir_ + "; rm -rf " + dir_).c_str()); }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  std::string dir_;
};

TEST_F(FileAccess, ReadKeepsTheByteOrderMarkAndRefusesInvalidUtf8) {
  // The file starts with the UTF-8 byte order mark, and the read keeps it.
  std::ofstream(path("bom.json"), std::ios::binary) << "\xEF\xBB\xBF{\"a\":1}";
  auto text = read_text_file(path("bom.json"));
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(text.value(), "\xEF\xBB\xBF{\"a\":1}");

  // A lone E9 byte after ASCII is not valid UTF-8, so the whole read is refused.
  std::ofstream(path("latin1.txt"), std::ios::binary) << "caf\xE9";
  auto bad = read_text_file(path("latin1.txt"));
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error().message, "stream did not contain valid UTF-8");
}

TEST_F(FileAccess, ReadFailuresCarryTheSystemDescriptionAndNumber) {
  auto missing = read_text_file(path("nope.json"));
  ASSERT_FALSE(missing.ok());
  // The message is the system's error text followed by the error number: 2 for a missing file and
  // 21 for a directory.
  EXPECT_EQ(missing.error().message, "No such file or directory (os error 2)");
  auto directory = read_text_file(dir_);
  ASSERT_FALSE(directory.ok());
  EXPECT_EQ(directory.error().message, "Is a directory (os error 21)");
}

TEST_F(FileAccess, WriteReplacesContentKeepsPermissionsAndWritesEmptyText) {
  std::string target = path("doc.json");
  std::ofstream(target) << "old content that is longer";
  // Mode 0640 set here must survive the replacement.
  chmod(target.c_str(), 0640);
  ASSERT_TRUE(write_text_file(target, "{\"new\":true}").ok());
  EXPECT_EQ(slurp(target), "{\"new\":true}");
  struct stat st;
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  // Empty text must truncate the file rather than leave it alone.
  ASSERT_TRUE(write_text_file(target, "").ok());
  EXPECT_EQ(slurp(target), "");
}

TEST_F(FileAccess, WriteToMissingDirectoryFailsAndCreatesNothing) {
  auto written = write_text_file(path("missing/doc.json"), "{}");
  ASSERT_FALSE(written.ok());
  EXPECT_FALSE(written.error().message.empty());
  struct stat st;
  // The missing directory is not created along the way.
  EXPECT_NE(stat(path("missing").c_str(), &st), 0);
}

TEST_F(FileAccess, WriteIntoReadOnlyDirectoryFails) {
  // Root ignores the directory's mode bits, so the write would not fail there.
  if (geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
  std::string locked = path("locked");
  mkdir(locked.c_str(), 0500);
  EXPECT_FALSE(write_text_file(locked + "/doc.json", "{}").ok());
}

// A write that fails half-way (here: the file size limit, as a full disk would)
// must leave the previous document untouched.
TEST_F(FileAccess, FailedWriteLeavesTheOldContentIntact) {
  std::string target = path("precious.json");
  std::ofstream(target) << "{\"keep\":\"me\"}";
  // The write runs in a forked child so that the size limit and the signal setting touch only that
  // process.
  pid_t child = fork();
  if (child == 0) {
    // Without ignoring SIGXFSZ, writing past the limit would kill the child instead of making the
    // call fail.
    signal(SIGXFSZ, SIG_IGN);
    // A 4096-byte file size limit against a 1 MiB payload makes the write fail part way.
    struct rlimit limit = {4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string big(1 << 20, 'x');
    _exit(write_text_file(target, big).ok() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  // Exit status 1 is the child's report that the write returned an error.
  EXPECT_EQ(WEXITSTATUS(status), 1) << "the write should have failed";
  EXPECT_EQ(slurp(target), "{\"keep\":\"me\"}");
}

TEST_F(FileAccess, BothDoorsRefuseAPathThatWasNotChosenAndTouchNothing) {
  ChosenPaths chosen;
  const std::string target = path("doc.json");
  auto read = read_chosen_file(chosen, target);
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error().message, kPathNotChosen);
  auto written = write_chosen_file(chosen, target, "x");
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error().message, kPathNotChosen);
  // Neither refused call may create the file.
  EXPECT_NE(access(target.c_str(), F_OK), 0) << "nothing may be created";

  chosen.allow(target);
  ASSERT_TRUE(write_chosen_file(chosen, target, "{\"a\":1}").ok());
  auto again = read_chosen_file(chosen, target);
  ASSERT_TRUE(again.ok()) << again.error().message;
  EXPECT_EQ(again.value(), "{\"a\":1}");
}

TEST(ChosenPaths, ServesOnlyWhatWasChosen) {
  ChosenPaths chosen;
  chosen.allow("/home/user/data.json");
  EXPECT_TRUE(chosen.allowed("/home/user/data.json"));
  // Dot and dot-dot segments are resolved before comparing, so this path names the same file.
  EXPECT_TRUE(chosen.allowed("/home/user/./sub/../data.json"));
  EXPECT_FALSE(chosen.allowed("/home/user/other.json"));
  EXPECT_FALSE(chosen.allowed("/etc/passwd"));
  EXPECT_FALSE(chosen.allowed(""));

  char cwd[4096];
  ASSERT_TRUE(getcwd(cwd, sizeof cwd));
  // A relative path is stored against the current working directory.
  chosen.allow("relative.json");
  EXPECT_TRUE(chosen.allowed(std::string(cwd) + "/relative.json"));
}

}  // namespace
