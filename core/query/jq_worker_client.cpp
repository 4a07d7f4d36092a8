/*
 * Drives worker processes from the host. It keeps one active worker and one standby, each reached
 * through its own socketpair end. mutex_ guards all process state, and idle_ wakes waiters when
 * busy_ clears. run() claims the worker and releases the lock while it writes the request and
 * reads the answer, then takes it back to reap any worker that was killed or fell out of step. A
 * newer run() or a close() kills the busy worker and advances generation_, and the thread that was
 * talking to it returns superseded. launch() uses the standby or spawns a process, starts a new
 * standby, and waits for the greeting without holding the lock.
 */
#include "core/query/jq_worker_client.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

#include <poll.h>
#include <sys/resource.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/document/parse.h"
#include "core/query/jq_frames.h"

extern char** environ;

namespace quillon {

namespace {

constexpr std::string_view kInitFailure = "Failed to initialize jq: ";
constexpr int kStartTimeoutMs = 15000;

// Returns the root member `name` when it is a string, or an empty string otherwise; `present`
// tells those two cases apart.
std::string string_member(const Document& doc, std::string_view name, bool& present) {
  auto n = doc.find(doc.root(), name);
  present = n && doc.kind(*n) == Kind::String;
  return present ? std::string(doc.string(*n)) : std::string();
}

}  // namespace

JqWorkerClient::JqWorkerClient(std::string executable, std::vector<std::string> args, std::size_t result_cap,
                               std::size_t memory_limit)
    : executable_(std::move(executable)), args_(std::move(args)), result_cap_(result_cap), memory_limit_(memory_limit) {}

// close() only kills a worker that is busy, so the destructor waits for the talking thread to
// clear busy_ and then reaps whatever is left.
JqWorkerClient::~JqWorkerClient() {
  close();
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [&] { return !busy_; });
  reap_locked();
  reap_standby_locked();
}

// Sends SIGKILL at most once and does not reap: another thread may still be reading fd_. killed_
// tells that thread to reap, and the generation bump makes its answer count as superseded.
void JqWorkerClient::kill_locked() {
  if (pid_ > 0 && !killed_) ::kill(pid_, SIGKILL);
  killed_ = true;
  ++generation_;
}

// Only called while nobody is talking to the worker, so the descriptor can
// be closed without another thread still reading from it.
void JqWorkerClient::reap_locked() {
  if (pid_ > 0) {
    if (!killed_) ::kill(pid_, SIGKILL);
    // waitpid is retried on EINTR so that the killed child is actually collected.
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  if (fd_ >= 0) ::close(fd_);
  pid_ = -1;
  fd_ = -1;
  killed_ = false;
}

Status JqWorkerClient::spawn(pid_t& pid_out, int& fd_out) {
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
    return Status::failure(std::string("cannot create the worker channel: ") + std::strerror(errno));

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard input and output are the same socket end, which is why the worker moves
  // its channel off descriptor 1.
  posix_spawn_file_actions_adddup2(&actions, fds[1], 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  // The child starts with no signals blocked and with SIGPIPE, SIGINT and SIGTERM at their default
  // action, whatever this process has set.
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(executable_.c_str()));
  for (const auto& a : args_) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  int rc = ::posix_spawn(&pid, executable_.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(fds[1]);
  if (rc != 0) {
    ::close(fds[0]);
    // posix_spawn returns its error number directly and does not set errno.
    return Status::failure("cannot start " + executable_ + ": " + std::strerror(rc));
  }
  if (memory_limit_) {
    // Set from here, before the worker has read its first request: a worker
    // that goes beyond it ends with the out-of-memory status.
    rlimit data{memory_limit_, memory_limit_};
    (void)::prlimit(pid, RLIMIT_DATA, &data, nullptr);
  }
  pid_out = pid;
  fd_out = fds[0];
  return ok_status();
}

// The worker closed the channel without answering: it has ended or is
// ending. Its status says why; one that lingers is killed.
std::string JqWorkerClient::stop_message_locked() {
  int status = 0;
  pid_t ended = 0;
  // Up to 400 non-blocking checks, 5 ms apart, before the process is killed and waited for.
  for (int waited_ms = 0; ended == 0 && waited_ms < 2000; waited_ms += 5) {
    ended = ::waitpid(pid_, &status, WNOHANG);
    if (ended < 0 && errno == EINTR) ended = 0;
    else if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (ended == 0) {
    ::kill(pid_, SIGKILL);
    while ((ended = ::waitpid(pid_, &status, 0)) < 0 && errno == EINTR) {
    }
  }
  // Reached when waitpid failed with an error other than EINTR.
  if (ended != pid_) return "The jq engine stopped unexpectedly";
  pid_ = -1;  // reaped here: reap_locked() only closes the channel
  return jq_stop_message(status, memory_limit_);
}

void JqWorkerClient::reap_standby_locked() {
  if (standby_pid_ > 0) {
    ::kill(standby_pid_, SIGKILL);
    while (::waitpid(standby_pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  if (standby_fd_ >= 0) ::close(standby_fd_);
  standby_pid_ = -1;
  standby_fd_ = -1;
}

Status JqWorkerClient::launch(std::unique_lock<std::mutex>& lock) {
  auto failed = [](std::string cause) { return Status::failure(std::string(kInitFailure) + cause); };
  // The standby first; should it have died meanwhile, one fresh process.
  for (int attempt = 0;; ++attempt) {
    int standby_status = 0;
    // A standby that already exited has been reaped by this waitpid; clearing its pid first means
    // reap_standby_locked only closes its descriptor.
    if (standby_pid_ > 0 && ::waitpid(standby_pid_, &standby_status, WNOHANG) == standby_pid_) {
      standby_pid_ = -1;  // it ended while it waited (killed from outside, say)
      reap_standby_locked();
    }
    if (standby_pid_ > 0) {
      pid_ = standby_pid_;
      fd_ = standby_fd_;
      standby_pid_ = -1;
      standby_fd_ = -1;
    } else {
      Status spawned = spawn(pid_, fd_);
      if (!spawned.ok()) return failed(spawned.error().message);
    }
    killed_ = false;
    engine_failure_.reset();
    (void)spawn(standby_pid_, standby_fd_);  // without a standby the next restart is only slower
    const std::uint64_t generation = generation_;
    Status greeted = await_greeting(lock);
    // At most two attempts; the second takes the standby started during the first, if it is alive.
    // Retrying stops on a greeting, on an engine failure the worker reported, or when a kill or
    // close advanced generation_ during the wait.
    if (greeted.ok() || engine_failure_ || attempt == 1 || generation != generation_) return greeted;
  }
}

Status JqWorkerClient::await_greeting(std::unique_lock<std::mutex>& lock) {
  auto failed = [](std::string cause) { return Status::failure(std::string(kInitFailure) + cause); };
  // Wait for the worker's first message without holding the lock, so that
  // close() can still stop a worker that hangs at start.
  busy_ = true;
  const int fd = fd_;
  lock.unlock();
  pollfd p{fd, POLLIN, 0};
  // Waits up to 15 s; a timeout, a poll error or an unreadable frame all leave hello empty.
  int ready = ::poll(&p, 1, kStartTimeoutMs);
  std::optional<std::string> hello = ready > 0 ? read_jq_frame(fd, kMaxJqHeader) : std::nullopt;
  lock.lock();
  busy_ = false;
  idle_.notify_all();

  // killed_ means close() or a newer run() killed the worker during the wait.
  if (!hello || killed_) {
    reap_locked();
    return failed("the jq worker did not start");
  }
  auto message = parse_json(*hello);
  bool present = false;
  std::string type = message.ok() ? string_member(message.value(), "type", present) : std::string();
  if (type == "ready") return ok_status();
  std::string error = message.ok() ? string_member(message.value(), "error", present) : std::string();
  if (error.starts_with(kInitFailure)) error.erase(0, kInitFailure.size());
  // The worker stays running but engine_failure_ stays set, so start() and run() report the cause
  // until launch() replaces it.
  engine_failure_ = error.empty() ? std::string("the jq worker sent no greeting") : error;
  return failed(*engine_failure_);
}

Status JqWorkerClient::start() {
  std::unique_lock lock(mutex_);
  // Waits out any request in flight so that pid_ is not inspected while another thread talks to
  // the worker.
  idle_.wait(lock, [&] { return !busy_; });
  if (pid_ > 0 && killed_) reap_locked();
  if (pid_ > 0) {
    if (engine_failure_) return Status::failure(std::string(kInitFailure) + *engine_failure_);
    return ok_status();
  }
  return launch(lock);
}

JqAnswer JqWorkerClient::run(std::uint64_t id, std::string_view json, std::string_view filter) {
  JqAnswer superseded;
  superseded.superseded = true;
  auto failure = [](std::string message) {
    JqAnswer a;
    a.error = std::move(message);
    return a;
  };

  std::unique_lock lock(mutex_);
  // An id at or below latest_ is stale: with latest_ at 7, ids 7 and 5 both come back superseded
  // without waiting.
  if (id <= latest_) return superseded;
  latest_ = id;
  // This thread only waits; the thread that was talking to the worker reaps it.
  if (busy_) kill_locked();  // the running filter is overtaken
  idle_.wait(lock, [&] { return !busy_; });
  // An even newer request may have arrived during the wait.
  if (latest_ != id) return superseded;
  if (pid_ > 0 && killed_) reap_locked();
  // close() or a newer request may come while the worker starts.
  const std::uint64_t generation = generation_;
  if (pid_ < 0) {
    Status started = launch(lock);
    // launch() released the lock while waiting for the greeting, so this request may have been
    // overtaken or the client closed.
    if (latest_ != id || generation_ != generation) return superseded;
    // A start failure reported by the worker itself falls through to the engine-failure message
    // below.
    if (!started.ok() && !engine_failure_) return failure(started.error().message);
  }
  if (engine_failure_) return failure("jq engine failed to load: " + *engine_failure_);

  busy_ = true;
  const int fd = fd_;
  lock.unlock();

  JqReplyRead read;
  if (write_jq_request(fd, id, filter, json)) read = read_jq_answer(fd, result_cap_);
  const bool answered = read.reply.has_value();

  lock.lock();
  busy_ = false;
  std::string stopped;
  // Only a channel that ended on its own is explained from the exit status; stop_message_locked
  // reaps the process and clears pid_, so reap_locked then only closes the descriptor.
  if (!answered && read.failure == JqReadFailure::Ended && !killed_ && pid_ > 0) stopped = stop_message_locked();
  // A worker whose answer could not be read is out of step: it is replaced.
  if (!answered || killed_) reap_locked();
  // Decided under the lock, before other threads can change latest_ or generation_.
  const bool current = latest_ == id && generation_ == generation;
  idle_.notify_all();
  lock.unlock();

  if (!current) return superseded;
  if (read.failure == JqReadFailure::OverCap && !answered)
    return failure("Result too large: the jq output exceeds " + std::to_string(result_cap_ >> 20) + " MB");
  if (!answered && read.failure == JqReadFailure::Ended)
    return failure(stopped.empty() ? std::string("The jq engine stopped unexpectedly") : stopped);
  if (!answered || read.reply->id != id) return failure("The jq worker sent an unreadable answer");
  JqAnswer answer;
  if (read.reply->error) answer.error = std::move(read.reply->error);
  else answer.result = std::move(read.reply->result);
  return answer;
}

void JqWorkerClient::close() {
  std::lock_guard lock(mutex_);
  ++generation_;
  if (busy_) {
    // The thread that is talking to the worker sees killed_ and reaps it once its read returns.
    kill_locked();  // the caller talking to it reaps it
  } else {
    reap_locked();
  }
  reap_standby_locked();
}

}  // namespace quillon
