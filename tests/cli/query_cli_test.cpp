// quillon-cli jq / jsonpath / suggest, and the jq worker process driven
// through JqWorkerClient with `quillon-cli jq-worker` as the child.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "core/query/jq_worker_client.h"

#include "tests/cli/cli_run.h"

extern char** environ;

namespace {

using quillon::cli_test::CliRun;
using quillon::cli_test::run_cli;

// Runs quillon-cli with `args`, feeding `input` on standard input.
CliRun cli(const std::vector<std::string>& args, const std::string& input = "") { return run_cli(args, input); }

TEST(QueryCli, JqPrintsWhatThePanelShows) {
  CliRun r = cli({"jq", ".[] | .name"}, R"([{"name": "Ada"}, {"name": "Bob"}])");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "[\n  \"Ada\",\n  \"Bob\"\n]\n");
  r = cli({"jq", ".name"}, R"({"name": "Ada"})");
  EXPECT_EQ(r.out, "Ada\n");
  r = cli({"jq", ".a.b"}, R"({"a": 1})");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "jq: error (at <stdin>:0): Cannot index number with string (\"b\")\n");
  r = cli({"jq"});
  EXPECT_EQ(r.status, 2);
  r = cli({"jq", ".", "/nonexistent/file.json"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("/nonexistent/file.json"), std::string::npos);
}

TEST(QueryCli, JsonPathAndSuggest) {
  CliRun r = cli({"jsonpath", "$..id"}, R"({"id": 1, "x": [{"id": 2}]})");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "[\n  1,\n  2\n]\n");
  r = cli({"jsonpath", "$["}, "{}");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Invalid JSONPath expression: expected a selector but the expression ended at position 3\n");
  r = cli({"jsonpath", "$"}, "{");
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(r.err.empty());

  r = cli({"suggest"}, R"({"users": [{"id": 7}], "meta": {}})");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(R"x({"label": "Sort users", "value": ".users | sort_by(.id)", "tip": "Sort \"users\" items"})x"),
            std::string::npos) << r.out;
  r = cli({"suggest", "--mode", "jsonpath"});
  EXPECT_NE(r.out.find(R"("value": "$..*")"), std::string::npos) << r.out;
  r = cli({"suggest", "--mode", "xpath"});
  EXPECT_EQ(r.status, 2);
}

// The worker process tests.

using quillon::JqAnswer;
using quillon::JqWorkerClient;

TEST(JqWorkerProcess, AnswersRequestsAndErrors) {
  JqWorkerClient client(QUILLON_CLI_PATH, {"jq-worker"});
  ASSERT_TRUE(client.start().ok());
  JqAnswer a = client.run(1, R"({"name": "Ada"})", ".name");
  EXPECT_FALSE(a.superseded);
  EXPECT_EQ(a.result.value_or("<none>"), "Ada");
  EXPECT_FALSE(a.error);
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
  for (const char* endless : {"repeat(.)", "def f: f; f", "range(1e18)"}) {
    static std::uint64_t id = 0;
    const std::uint64_t slow_id = ++id, next_id = ++id;
    auto slow = std::async(std::launch::async, [&] { return client.run(slow_id, "[1]", endless); });
    // Let the endless filter start before overtaking it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    auto next = std::async(std::launch::async, [&] { return client.run(next_id, "[1, 2]", "length"); });
    ASSERT_EQ(next.wait_for(kPatience), std::future_status::ready) << endless;
    ASSERT_EQ(slow.wait_for(kPatience), std::future_status::ready) << endless;
    EXPECT_TRUE(slow.get().superseded) << endless;
    JqAnswer answer = next.get();
    EXPECT_FALSE(answer.superseded);
    EXPECT_EQ(answer.result.value_or("<none>"), "2") << endless;
  }
}

TEST(JqWorkerProcess, CloseStopsARunningFilterAndTheNextRequestStartsAFreshWorker) {
  JqWorkerClient client(QUILLON_CLI_PATH, {"jq-worker"});
  auto slow = std::async(std::launch::async, [&] { return client.run(1, "null", "repeat(.)"); });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  client.close();
  ASSERT_EQ(slow.wait_for(kPatience), std::future_status::ready);
  EXPECT_TRUE(slow.get().superseded);
  EXPECT_EQ(client.run(2, "[3]", ".[0]").result.value_or("<none>"), "3");
}

TEST(JqWorkerProcess, ResultOverTheCapIsAnError) {
  JqWorkerClient client(QUILLON_CLI_PATH, {"jq-worker"}, 100);
  JqAnswer a = client.run(1, "null", "[range(100)]");
  EXPECT_EQ(a.error.value_or(""), "Result too large: the jq output exceeds 0 MB");
  EXPECT_EQ(client.run(2, "null", "[range(3)]").result.value_or(""), "[\n  0,\n  1,\n  2\n]");
}

TEST(JqWorkerProcess, WorkerThatCannotStartOrDies) {
  JqWorkerClient missing("/nonexistent/quillon", {"--jq-worker"});
  auto started = missing.start();
  ASSERT_FALSE(started.ok());
  EXPECT_EQ(started.error().message.rfind("Failed to initialize jq: ", 0), 0u) << started.error().message;
  EXPECT_EQ(missing.run(1, "{}", ".").error.value_or("").rfind("Failed to initialize jq: ", 0), 0u);

  // Greets, then dies before answering: the caller hears how, and the next
  // request starts a new worker.
  JqWorkerClient exiting("/bin/sh", {"-c", R"(printf '\020\0\0\0\0\0\0\0{"type":"ready"}'; exit 3)"});
  EXPECT_EQ(exiting.run(1, "{}", ".").error.value_or(""), "The jq engine stopped unexpectedly (exit status 3)");
  EXPECT_EQ(exiting.run(2, "{}", ".").error.value_or(""), "The jq engine stopped unexpectedly (exit status 3)");
  JqWorkerClient crashing("/bin/sh", {"-c", R"(printf '\020\0\0\0\0\0\0\0{"type":"ready"}'; head -c 1 > /dev/null; kill -SEGV $$)"});
  EXPECT_EQ(crashing.run(1, "{}", ".").error.value_or(""), "The jq engine stopped unexpectedly (Segmentation fault)");

  // An engine that failed to start answers every request with the load error.
  JqWorkerClient broken("/bin/sh", {"-c", R"(printf '\065\0\0\0\0\0\0\0{"type":"error","error":"Failed to initialize jq: x"}'; exec cat > /dev/null)"});
  EXPECT_EQ(broken.start().error().message, "Failed to initialize jq: x");
  EXPECT_EQ(broken.run(1, "{}", ".").error.value_or(""), "jq engine failed to load: x");
}

}  // namespace
