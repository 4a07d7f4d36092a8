// jq filters through the real worker protocol: this program is also the
// worker (started again with --jq-worker), so a fault inside libjq ends that
// process, not the fuzzer. Input: the filter, a line break, then the JSON
// text. Every request must be answered: a result or an error, or superseded
// when it ran past its time and was closed.
//
// An input that starts with byte 0xFF is instead a byte stream from a hostile
// peer, read as the worker reads requests and as the client reads answers:
// every read must end, and no result may be over its cap.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <string_view>

#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "core/query/jq_frames.h"
#include "core/query/jq_worker.h"
#include "core/query/jq_worker_client.h"

namespace {

std::unique_ptr<quillon::JqWorkerClient> client;
std::uint64_t next_id = 0;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  if (*argc > 1 && std::strcmp((*argv)[1], "--jq-worker") == 0) _exit(quillon::run_jq_worker(0, 1));
  // No data limit: AddressSanitizer's own mappings would not fit under one.
  client = std::make_unique<quillon::JqWorkerClient>("/proc/self/exe", std::vector<std::string>{"--jq-worker"},
                                                     std::size_t{16} << 20, 0);
  return 0;
}

// Feeds `bytes` to a reader on the other end of a socket pair.
template <class Reader>
void read_stream(std::string_view bytes, Reader reader) {
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) std::abort();
  std::thread writer([&] {
    for (std::size_t at = 0; at < bytes.size();) {
      ssize_t n = ::send(fds[1], bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
      if (n <= 0) break;
      at += static_cast<std::size_t>(n);
    }
    ::shutdown(fds[1], SHUT_WR);
  });
  reader(fds[0]);
  ::shutdown(fds[0], SHUT_RD);
  writer.join();
  ::close(fds[0]);
  ::close(fds[1]);
}

void hostile_peer(std::string_view bytes) {
  read_stream(bytes, [](int fd) {
    while (quillon::read_jq_request(fd)) {
    }
  });
  read_stream(bytes, [](int fd) {
    constexpr std::size_t kCap = 1024;
    for (;;) {
      quillon::JqReplyRead read = quillon::read_jq_answer(fd, kCap);
      if (!read.reply) break;
      if (read.reply->result && read.reply->result->size() > kCap) std::abort();
      if (read.reply->result.has_value() == read.reply->error.has_value()) std::abort();
    }
  });
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  if (!input.empty() && static_cast<unsigned char>(input[0]) == 0xFF) {
    hostile_peer(input.substr(1));
    return 0;
  }
  std::size_t newline = input.find('\n');
  std::string filter(input.substr(0, newline));
  std::string json = newline == std::string_view::npos ? std::string("{\"a\":[1,{\"b\":\"x\"}],\"n\":12345678901234567890}")
                                                        : std::string(input.substr(newline + 1));
  const std::uint64_t id = ++next_id;
  auto answer = std::async(std::launch::async, [&] { return client->run(id, json, filter); });
  bool closed = false;
  if (answer.wait_for(std::chrono::seconds(2)) != std::future_status::ready) {
    client->close();  // an endless filter: the worker is killed, the request answered as superseded
    closed = true;
  }
  quillon::JqAnswer a = answer.get();
  if (a.superseded ? !closed : !(a.result || a.error)) std::abort();
  return 0;
}
