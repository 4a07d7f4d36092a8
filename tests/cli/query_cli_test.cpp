// quillon-cli jq / jsonpath / suggest, and the jq worker process driven
// through JqWorkerClient with `quillon-cli jq-worker` as the child.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "core/query/jq_worker_client.h"

#include "tests/cli/cli_run.h"

// `environ` is the POSIX process environment; declaring it lets start() hand the test's own
// environment to posix_spawn, so the shell and quillon-cli see the same variables as the test.
extern char** environ;

namespace {

using quillon::cli_test::CliRun;
using quillon::cli_test::run_cli;

// Runs quillon-cli with `args`, feeding `input` on standard input.
CliRun cli(const std::vector<std::string>& args, const std::string& input = "") { return run_cli(args, input); }

TEST(QueryCli, JqPrintsWhatThePanelShows) {
  // A filter that yields two results prints them together as one JSON array with two-space
  // indentation, while the single string result below prints bare and unquoted.
  CliRun r = cli({"jq", ".[] | .name"}, R"([{"name": "Ada"}, {"name": "Bob"}])");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "[\n  \"Ada\",\n  \"Bob\"\n]\n");
  r = cli({"jq", ".name"}, R"({"name": "Ada"})");
  EXPECT_EQ(r.out, "Ada\n");
  // A runtime error gives status 1, nothing on standard output, and the message in jq's own
  // wording on standard error.
  r = cli({"jq", ".a.b"}, R"({"a": 1})");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "jq: error (at <stdin>:0): Cannot index number with string (\"b\")\n");
  // A missing filter argument is a usage error with status 2, while a file that cannot be opened
  // is status 1 and the message names its path.
  r = cli({"jq"});
  EXPECT_EQ(r.status, 2);
  r = cli({"jq", ".", "/nonexistent/file.json"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("/nonexistent/file.json"), std::string::npos);
}

TEST(QueryCli, JsonPathAndSuggest) {
  // `$..id` descends recursively, so it finds the top-level id and the one nested inside the
  // array, in document order.
  CliRun r = cli({"jsonpath", "$..id"}, R"({"id": 1, "x": [{"id": 2}]})");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "[\n  1,\n  2\n]\n");
  // A truncated expression fails with status 1 and the parser's exact message; unparseable input
  // below only needs some message.
  r = cli({"jsonpath", "$["}, "{}");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Invalid JSONPath expression: expected a selector but the expression ended at position 3\n");
  r = cli({"jsonpath", "$"}, "{");
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(r.err.empty());

  // suggest reads the document from standard input and builds queries from its keys; the check
  // looks for the sort query made from the array "users" and its items' "id" field, written as one
  // JSON object with label, value and tip.
  r = cli({"suggest"}, R"({"users": [{"id": 7}], "meta": {}})");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(R"x({"label": "Sort users", "value": ".users | sort_by(.id)", "tip": "Sort \"users\" items"})x"),
            std::string::npos) << r.out;
  // In jsonpath mode suggestions come without any input, and an unknown mode is a usage error with
  // status 2.
  r = cli({"suggest", "--mode", "jsonpath"});
  EXPECT_NE(r.out.find(R"("value": "$..*")"), std::string::npos) << r.out;
  r = cli({"suggest", "--mode", "xpath"});
  EXPECT_EQ(r.status, 2);
}

TEST(QueryCli, JqKeepsLongNumbers) {
  // The value is above the largest signed 64-bit integer and has more digits than a double holds
  // exactly, so printing it unchanged shows the original number text is kept.
  CliRun r = cli({"jq", ".id"}, "{\"id\":12345678901234567890}\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "12345678901234567890\n");
}

// Filters that crashed jq 1.6 (a signal) or never ended: answers, or errors
// with status 1.
TEST(QueryCli, FormerCrashersAnswer) {
  // Each row holds a filter run on the input null, the exit status expected and the exact standard
  // output; a row with status 1 and empty output asks only for a clean error.
  struct Row {
    const char* filter;
    int status;
    const char* out;
  };
  const Row rows[] = {
      {R"j("abc" | gsub(""; "-"))j", 0, "-a-b-c-\n"},
      {R"j("a,b" | indices(""))j", 0, "[]\n"},
      {"1e20 | todate", 1, ""},
      {"[] | .[2147483647] = 1", 1, ""},
      {"reduce range(1000000) as $i (null; [.]) | length", 0, "1\n"},
      {"[1, 2, 3] | .[nan:] | length", 0, "3\n"},
      {"-9223372036854775808 % -1", 0, "0\n"},
  };
  for (const auto& row : rows) {
    CliRun r = cli({"jq", row.filter}, "null");
    EXPECT_EQ(r.status, row.status) << row.filter << ": " << r.err;
    EXPECT_EQ(r.out, row.out) << row.filter;
  }
}

// quillon-cli jq runs the filter in a child process; what becomes of it when
// that child meets a fault, memory that runs out, or an interrupt.
class ContainedJq : public ::testing::Test {
 protected:
  // Starts `quillon-cli jq FILTER` on an empty input through /bin/sh, so that
  // `limits` (ulimit options) can apply; errors go to a file.
  pid_t start(const std::string& filter, const std::string& limits = "") {
    // The limits run first in the same shell, so `ulimit` applies to quillon-cli and its children;
    // `exec` then turns the shell into quillon-cli, and the here-document feeds `null` as its
    // standard input.
    std::string script = limits + " exec \"$0\" jq \"$1\" 2>\"$2\" >/dev/null <<EOF\nnull\nEOF\n";
    // With `sh -c`, the words after the script become $0, $1 and $2, so the executable path,
    // filter and error path reach the script as arguments and quotes inside a filter are never
    // read as shell syntax.
    std::vector<std::string> args{"/bin/sh", "-c", script, QUILLON_CLI_PATH, filter, err_path_};
    std::vector<char*> argv;
    // posix_spawn takes non-const `char*`; data() on the non-const strings gives that, so `args`
    // must outlive the spawn because argv points into it.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    // The pid is the shell's, but exec keeps the same process, so waiting on it yields
    // quillon-cli's own exit status or signal.
    EXPECT_EQ(posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv.data(), environ), 0);
    return pid;
  }
  // The process running the filter: the first child of `parent`, once it has one.
  static pid_t child_of(pid_t parent) {
    // Polls up to 400 times at 25 ms, about ten seconds, since the filter process exists only
    // after quillon-cli has spawned it; gives -1 if none appears.
    for (int i = 0; i < 400; ++i) {
      // On Linux, /proc/PID/task/TID/children lists that thread's children; the main thread's id
      // equals the pid, and only the first pid listed is read.
      std::ifstream children("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
      pid_t child = 0;
      if (children >> child && child > 0) return child;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return -1;
  }
  // Returns the raw wait status for the WIF* macros; waitpid's own result is not checked, so a
  // failed wait leaves 0.
  static int wait_for(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  }
  std::string errors() const {
    std::ifstream file(err_path_);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  void TearDown() override { std::remove(err_path_.c_str()); }

  // The pid in the name keeps separate test processes apart; tests in one process run one after
  // another and TearDown removes the file each time.
  std::string err_path_ = "/tmp/quillon-contained-jq-" + std::to_string(getpid()) + ".err";
};

TEST_F(ContainedJq, FaultInTheFilterIsAnErrorNotASignal) {
  // `def f: f; f` recurses without end, so the filter process stays alive long enough to be found
  // and signalled.
  pid_t cli_pid = start("def f: f; f");
  pid_t filter_pid = child_of(cli_pid);
  ASSERT_GT(filter_pid, 0);
  ::kill(filter_pid, SIGSEGV);
  int status = wait_for(cli_pid);
  // WTERMSIG means something only when the process was signalled; here it is printed just to
  // explain a failure.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(errors(), "The jq engine stopped unexpectedly (Segmentation fault)\n");
}

TEST_F(ContainedJq, MemoryThatRunsOutIsAnError) {
  // Doubling "x" forty times asks for 2^40 characters, far beyond the data limit `ulimit -d
  // 262144` sets (262144 KiB, 256 MiB), so allocation must fail and quillon-cli must report it
  // with status 1.
  int status = wait_for(start("reduce range(40) as $i (\"x\"; . + .) | length", "ulimit -d 262144;"));
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(errors(), "The jq engine ran out of memory\n");
}

// Unlike a fault in the filter, an interrupt to quillon-cli must end it by SIGINT itself, as the
// shell expects of an interrupted command.
TEST_F(ContainedJq, AnInterruptEndsItAsItEndsJq) {
  pid_t cli_pid = start("def f: f; f");
  pid_t filter_pid = child_of(cli_pid);
  ASSERT_GT(filter_pid, 0);
  ::kill(cli_pid, SIGINT);
  int status = wait_for(cli_pid);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGINT);
  // The filter's process goes with it.
  bool gone = false;
  // The filter process may need a moment to exit after its parent; signal 0 only tests whether the
  // pid still exists, polled for up to about ten seconds.
  for (int i = 0; i < 400 && !gone; ++i) {
    gone = ::kill(filter_pid, 0) != 0;
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  EXPECT_TRUE(gone);
}

// The worker process tests.

using quillon::JqAnswer;
using quillon::JqWorkerClient;

TEST(JqWorkerProcess, AnswersRequestsAndErrors) {
  JqWorkerClient client(QUILLON_CLI_PATH, {"jq-worker"});
  ASSERT_TRUE(client.start().ok());
  // run takes a request id, the input text and the filter; the answer carries either an optional
  // result or an optional error, with `superseded` set when the request was not applied.
  JqAnswer a = client.run(1, R"({"name": "Ada"})", ".name");
  EXPECT_FALSE(a.superseded);
  EXPECT_EQ(a.result.value_or("<none>"), "Ada");
  EXPECT_FALSE(a.error);
  // A syntax error comes back as an error with no result, in jq's compile message and without a
  // trailing line break.
  JqAnswer b = client.run(2, "{}", ".[");
  EXPECT_FALSE(b.result);
  EXPECT_EQ(b.error.value_or(""), "jq: error: syntax error, unexpected end of file at <top-level>, line 1, column 2:");
  // Ids only grow: an older request is never run or applied.
  EXPECT_TRUE(client.run(2, "{}", ".").superseded);
  EXPECT_TRUE(client.run(1, "{}", ".").superseded);
}

// A request that waits more than this is taken as a hang.
constexpr auto kPatience = std::chrono::seconds(20);

TEST(JqWorkerProcess, EndlessFilterIsOvertakenByTheNextRequest) {
  JqWorkerClient client(QUILLON_CLI_PATH, {"jq-worker"});
  ASSERT_TRUE(client.start().ok());
  // Three ways a filter never ends: output without end, recursion without end, and a range too
  // long to finish.
  for (const char* endless : {"repeat(.)", "def f: f; f", "range(1e18)"}) {
    // Static so ids keep growing across iterations: the pairs are 1 and 2, then 3 and 4, then 5
    // and 6, so each slow request is newer than any earlier one.
    static std::uint64_t id = 0;
    const std::uint64_t slow_id = ++id, next_id = ++id;
    auto slow = std::async(std::launch::async, [&] { return client.run(slow_id, "[1]", endless); });
    // Let the endless filter start before overtaking it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The newer id makes the client give up the running endless filter; this answer can arrive
    // within kPatience only if that filter is stopped.
    auto next = std::async(std::launch::async, [&] { return client.run(next_id, "[1, 2]", "length"); });
    ASSERT_EQ(next.wait_for(kPatience), std::future_status::ready) << endless;
    ASSERT_EQ(slow.wait_for(kPatience), std::future_status::ready) << endless;
    // The overtaken request returns marked superseded rather than with a result or an error.
    EXPECT_TRUE(slow.get().superseded) << endless;
    JqAnswer answer = next.get();
    EXPECT_FALSE(answer.superseded);
    EXPECT_EQ(answer.result.value_or("<none>"), "2") << endless;
  }
}

TEST(JqWorkerProcess, CloseStopsARunningFilterAndTheNextRequestStartsAFreshWorker) {
  JqWorkerClient client(QUILLON_CLI_PATH, {"jq-worker"});
  // No start() call here: run starts the worker itself when there is none.
  auto slow = std::async(std::launch::async, [&] { return client.run(1, "null", "repeat(.)"); });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // Closing while a filter runs ends that request as superseded, and the next run must start a new
  // worker to answer.
  client.close();
  ASSERT_EQ(slow.wait_for(kPatience), std::future_status::ready);
  EXPECT_TRUE(slow.get().superseded);
  EXPECT_EQ(client.run(2, "[3]", ".[0]").result.value_or("<none>"), "3");
}

TEST(JqWorkerProcess, ResultOverTheCapIsAnError) {
  // The third argument caps the result size; `[range(100)]` printed with indentation takes more
  // than 100 bytes, and the message states the cap in whole megabytes, which for 100 bytes is 0.
  JqWorkerClient client(QUILLON_CLI_PATH, {"jq-worker"}, 100);
  JqAnswer a = client.run(1, "null", "[range(100)]");
  EXPECT_EQ(a.error.value_or(""), "Result too large: the jq output exceeds 0 MB");
  // A small result still fits after an over-cap answer, so the client keeps working.
  EXPECT_EQ(client.run(2, "null", "[range(3)]").result.value_or(""), "[\n  0,\n  1,\n  2\n]");
}

TEST(JqWorkerProcess, FormerCrashersAreAnsweredAndTheWorkerGoesOn) {
  JqWorkerClient client(QUILLON_CLI_PATH, {"jq-worker"});
  std::uint64_t id = 0;
  for (const char* filter : {R"j("abc" | gsub(""; "-"))j", R"j("a,b" | index(""))j", "1e20 | todate",
                             "[] | .[2147483647] = 1", "reduce range(1000000) as $i (null; [.]) | length",
                             "-9223372036854775808 % -1", R"j("abc" | .[nan:])j"}) {
    // The worker only has to answer each filter, with a result or an error; an error must come
    // from jq itself, not from a dead worker.
    JqAnswer a = client.run(++id, "null", filter);
    EXPECT_TRUE(a.result || a.error) << filter;
    // rfind from position 0 matches only at the start, so this is a prefix test.
    if (a.error) EXPECT_EQ(a.error->rfind("jq: error", 0), 0u) << filter << ": " << *a.error;
  }
  EXPECT_EQ(client.run(++id, R"({"id": 12345678901234567890})", ".id").result.value_or("<none>"),
            "12345678901234567890");
}

TEST(JqWorkerProcess, MemoryBeyondTheLimitIsAnsweredAndTheNextRequestWorks) {
  // Both size arguments are `256 << 20`, that is 268,435,456 bytes, and the out-of-memory message
  // names that limit as 256 MB.
  JqWorkerClient client(QUILLON_CLI_PATH, {"jq-worker"}, std::size_t{256} << 20, std::size_t{256} << 20);
  EXPECT_EQ(client.run(1, "null", R"j(reduce range(40) as $i ("x"; . + .) | length)j").error.value_or("<none>"),
            "The jq engine ran out of memory (limit: 256 MB)");
  // After running out of memory the client still answers the next request.
  EXPECT_EQ(client.run(2, "[1, 2]", "length").result.value_or("<none>"), "2");
}

// The busiest child of this process: the worker that runs an endless filter.
pid_t busiest_child() {
  // Picks the child with the most user CPU time; the worker spinning on an endless filter has used
  // the most, and -1 means no children.
  pid_t self = getpid(), busiest = -1;
  long most = -1;
  std::ifstream children("/proc/" + std::to_string(self) + "/task/" + std::to_string(self) + "/children");
  for (pid_t child; children >> child;) {
    std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
    std::string field;
    long user_time = 0;
    // Field 14 of /proc/PID/stat is the user time in clock ticks; the fields are read one by one,
    // separated by whitespace.
    for (int i = 1; i <= 14 && stat >> field; ++i)
      if (i == 14) user_time = std::stol(field);
    // Strictly greater, so on a tie the child listed first is kept.
    if (user_time > most) {
      most = user_time;
      busiest = child;
    }
  }
  return busiest;
}

TEST(JqWorkerProcess, CrashedWorkerIsAnsweredAndReplaced) {
  JqWorkerClient client(QUILLON_CLI_PATH, {"jq-worker"});
  ASSERT_TRUE(client.start().ok());
  auto endless = std::async(std::launch::async, [&] { return client.run(1, "null", "def f: f; f"); });
  // 300 ms lets the endless filter build up enough CPU time to be the busiest child.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  pid_t worker = busiest_child();
  ASSERT_GT(worker, 0);
  ::kill(worker, SIGSEGV);
  ASSERT_EQ(endless.wait_for(kPatience), std::future_status::ready);
  // The pending request answers with an error that names the signal, and the following run gets a
  // newly started worker.
  EXPECT_EQ(endless.get().error.value_or("<none>"), "The jq engine stopped unexpectedly (Segmentation fault)");
  EXPECT_EQ(client.run(2, "[3]", ".[0]").result.value_or("<none>"), "3");
}

TEST(JqWorkerProcess, WorkerThatCannotStartOrDies) {
  // The executable does not exist: start fails with the initialization prefix, and run on the same
  // client tries to start and reports the same prefix.
  JqWorkerClient missing("/nonexistent/quillon", {"--jq-worker"});
  auto started = missing.start();
  ASSERT_FALSE(started.ok());
  EXPECT_EQ(started.error().message.rfind("Failed to initialize jq: ", 0), 0u) << started.error().message;
  EXPECT_EQ(missing.run(1, "{}", ".").error.value_or("").rfind("Failed to initialize jq: ", 0), 0u);

  // Greets, then dies before answering: the caller hears how, and the next
  // request starts a new worker.
  JqWorkerClient exiting("/bin/sh", {"-c", R"(printf '\020\0\0\0\0\0\0\0{"type":"ready"}'; exit 3)"});
  // The shell prints the greeting the client waits for, then exits with 3 without reading; each
  // run starts a new one, so both runs report the same exit status.
  EXPECT_EQ(exiting.run(1, "{}", ".").error.value_or(""), "The jq engine stopped unexpectedly (exit status 3)");
  EXPECT_EQ(exiting.run(2, "{}", ".").error.value_or(""), "The jq engine stopped unexpectedly (exit status 3)");
  // This one reads one byte of the request before signalling itself, so it dies after the request
  // was sent and the message names the signal.
  JqWorkerClient crashing("/bin/sh", {"-c", R"(printf '\020\0\0\0\0\0\0\0{"type":"ready"}'; head -c 1 > /dev/null 2>&1; kill -SEGV $$)"});
  EXPECT_EQ(crashing.run(1, "{}", ".").error.value_or(""), "The jq engine stopped unexpectedly (Segmentation fault)");

  // An engine that failed to start answers every request with the load error.
  JqWorkerClient broken("/bin/sh", {"-c", R"(printf '\065\0\0\0\0\0\0\0{"type":"error","error":"Failed to initialize jq: x"}'; exec cat > /dev/null)"});
  // The greeting carries an initialization error: start returns it word for word, while run
  // reports it as a load failure that keeps only the text after the prefix.
  EXPECT_EQ(broken.start().error().message, "Failed to initialize jq: x");
  EXPECT_EQ(broken.run(1, "{}", ".").error.value_or(""), "jq engine failed to load: x");
}

}  // namespace
