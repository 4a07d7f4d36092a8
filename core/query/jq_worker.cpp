/*
 * Runs the worker's end of the jq channel. run_jq_worker readies the process, moves the channel
 * off standard output, then hands both descriptors to serve_jq_requests. That loop sends exactly
 * one greeting frame, ready or the engine's start error, then reads requests one at a time and
 * answers each with a result or an error until the input ends or a write fails. An engine that
 * fails its check is not retried; every later request gets the stored cause.
 */
#include "core/query/jq_worker.h"

#include <csignal>
#include <cstdio>
#include <optional>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "core/document/write.h"
#include "core/query/jq_containment.h"
#include "core/query/jq_frames.h"
#include "core/query/jq_run.h"

namespace quillon {

namespace {

constexpr std::string_view kInitFailure = "Failed to initialize jq: ";

}  // namespace

int run_jq_worker(int in_fd, int out_fd) {
  // A client that goes away must end us through a failed write, not a signal
  // that might be handled elsewhere.
  std::signal(SIGPIPE, SIG_IGN);
  prepare_jq_child_process();
  // Writing 1000 here marks this process as the kernel's first choice when memory runs out; if the
  // file cannot be opened or written, the worker carries on without it.
  if (int adjust = ::open("/proc/self/oom_score_adj", O_WRONLY | O_CLOEXEC); adjust >= 0) {
    (void)!::write(adjust, "1000", 4);
    ::close(adjust);
  }
  if (out_fd == STDOUT_FILENO) {
    // The lowest free descriptor at 3 or above, so the channel survives descriptor 1 being pointed
    // at standard error below.
    int channel = ::fcntl(out_fd, F_DUPFD_CLOEXEC, 3);
    if (channel < 0) return 1;
    std::fflush(stdout);
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
    // With one socket for both directions, the input must follow the moved copy too.
    if (in_fd == out_fd) in_fd = channel;
    out_fd = channel;
  }
  return serve_jq_requests(in_fd, out_fd);
}

int serve_jq_requests(int in_fd, int out_fd) {
  std::optional<std::string> engine_failure;  // the cause
  if (auto engine = check_jq_engine(); !engine.ok()) {
    std::string_view message = engine.error().message;
    // The prefix is dropped here because the greeting adds it back once and the per-request error
    // uses a different prefix.
    if (message.starts_with(kInitFailure)) message.remove_prefix(kInitFailure.size());
    engine_failure = std::string(message);
  }
  std::string hello = "{\"type\":\"ready\"}";
  if (engine_failure) {
    hello = "{\"type\":\"error\",\"error\":";
    append_json_string(hello, std::string(kInitFailure) + *engine_failure);
    hello += '}';
  }
  if (!write_jq_frame(out_fd, hello)) return 1;

  for (;;) {
    std::optional<JqRequest> request = read_jq_request(in_fd);
    // No request means the input was closed, which is a normal exit with status 0.
    if (!request) return 0;
    bool sent;
    // A request that came with a problem is answered with that text as its error, and jq is not
    // run.
    if (!request->problem.empty()) {
      sent = write_jq_answer(out_fd, request->id, nullptr, &request->problem);
    } else if (engine_failure) {
      const std::string error = "jq engine failed to load: " + *engine_failure;
      sent = write_jq_answer(out_fd, request->id, nullptr, &error);
    } else {
      const std::uint64_t id = request->id;
      auto result = run_jq(request->json, request->filter);
      request.reset();  // the input's memory goes before the answer is sent
      sent = result.ok() ? write_jq_answer(out_fd, id, &result.value(), nullptr)
                         : write_jq_answer(out_fd, id, nullptr, &result.error().message);
    }
    if (!sent) return 1;
  }
}

}  // namespace quillon
