#pragma once
// Runs the built quillon-cli as a child process (no shell in between) with
// `input` on standard input, and answers its exit status and both outputs.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace quillon::cli_test {

struct CliRun {
  int status = -1;  // -1: did not start or did not exit normally
  std::string out;
  std::string err;
};

inline std::string read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// `cwd`, when given, is the child's working directory (for relative FILE arguments).
inline CliRun run_cli(const std::vector<std::string>& args, const std::string& input = "", const std::string& cwd = "") {
  char in_path[] = "/tmp/quillon-cli-in-XXXXXX";
  char out_path[] = "/tmp/quillon-cli-out-XXXXXX";
  char err_path[] = "/tmp/quillon-cli-err-XXXXXX";
  int in_fd = mkstemp(in_path), out_fd = mkstemp(out_path), err_fd = mkstemp(err_path);
  CliRun run;
  if (in_fd >= 0 && out_fd >= 0 && err_fd >= 0 &&
      write(in_fd, input.data(), input.size()) == static_cast<ssize_t>(input.size())) {
    lseek(in_fd, 0, SEEK_SET);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in_fd, 0);
    posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
    posix_spawn_file_actions_adddup2(&actions, err_fd, 2);
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    std::vector<char*> argv{const_cast<char*>(QUILLON_CLI_PATH)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, QUILLON_CLI_PATH, &actions, nullptr, argv.data(), environ) == 0) {
      int status = 0;
      waitpid(pid, &status, 0);
      run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
  }
  run.out = read_file(out_path);
  run.err = read_file(err_path);
  for (int fd : {in_fd, out_fd, err_fd})
    if (fd >= 0) close(fd);
  for (const char* p : {in_path, out_path, err_path}) unlink(p);
  return run;
}

// The same with the arguments given as words separated by spaces (no quoting).
inline CliRun run_cli_words(const std::string& words, const std::string& input = "") {
  std::vector<std::string> args;
  std::istringstream split(words);
  for (std::string word; split >> word;) args.push_back(word);
  return run_cli(args, input);
}

}  // namespace quillon::cli_test
