#pragma once
// The host's side of the jq worker (jq_worker.h): starts the worker process,
// sends requests and waits for answers. Only the latest request matters: a
// newer request, or close(), kills a worker that is still busy (a filter
// that never ends, say) and the next request goes to a fresh one.
//
// A worker that dies while it runs a filter (a libjq crash, or memory beyond
// its limit) answers that request with the reason ("The jq engine stopped
// unexpectedly (…)", "The jq engine ran out of memory (limit: N MB)"), and
// the next request goes to a fresh one.
//
// A fresh worker is kept on standby (started, greeting already sent), so a
// request that overtakes an endless filter does not wait for a process to
// load; another standby is started whenever one is taken into service.
// Thread-safe; run() blocks its caller until its answer.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "core/common/result.h"
#include "core/query/jq_containment.h"

namespace quillon {

struct JqAnswer {
  // A newer request or close() overtook this one; it must not be applied.
  bool superseded = false;
  std::optional<std::string> result;  // set when the filter ran
  std::optional<std::string> error;   // set when it failed
};

class JqWorkerClient {
 public:
  // The worker is `executable` run with `args` (for instance the program
  // itself with "--jq-worker"); it is started on first use.
  // Each worker may use `memory_limit` bytes of data (0: no limit).
  JqWorkerClient(std::string executable, std::vector<std::string> args,
                 std::size_t result_cap = std::size_t{256} << 20,
                 std::size_t memory_limit = default_jq_memory_limit());
  ~JqWorkerClient();
  JqWorkerClient(const JqWorkerClient&) = delete;
  JqWorkerClient& operator=(const JqWorkerClient&) = delete;

  // Starts the worker if none runs and reports the engine: ok once it said
  // ready, or "Failed to initialize jq: " and the cause.
  Status start();

  // Runs `filter` over `json`. Ids must increase; a request whose id is not
  // above every earlier one is answered as superseded at once.
  JqAnswer run(std::uint64_t id, std::string_view json, std::string_view filter);

  // Stops the worker; a request in flight is answered as superseded.
  void close();

 private:
  Status launch(std::unique_lock<std::mutex>& lock);
  Status await_greeting(std::unique_lock<std::mutex>& lock);
  Status spawn(pid_t& pid, int& fd);
  void kill_locked();
  void reap_locked();
  void reap_standby_locked();
  std::string stop_message_locked();

  const std::string executable_;
  const std::vector<std::string> args_;
  const std::size_t result_cap_;
  const std::size_t memory_limit_;

  std::mutex mutex_;
  std::condition_variable idle_;
  pid_t pid_ = -1;
  int fd_ = -1;
  pid_t standby_pid_ = -1;
  int standby_fd_ = -1;
  bool busy_ = false;    // one caller is talking to the worker
  bool killed_ = false;  // the worker was killed; its owner reaps it
  std::uint64_t latest_ = 0;
  std::uint64_t generation_ = 0;  // advances on every kill and close
  std::optional<std::string> engine_failure_;  // the cause, from the worker's first message
};

}  // namespace quillon
