// jq filters through the real worker protocol: this program is also the
// worker (started again with --jq-worker), so a fault inside libjq ends that
// process, not the fuzzer. Input: the filter, a line break, then the JSON
// text. Every request must be answered: a result or an error, or superseded
// when it ran past its time and was closed.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <string_view>

#include <unistd.h>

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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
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
