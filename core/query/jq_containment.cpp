/*
 * Sets up a filter-running child so that running out of memory ends it with a known exit status,
 * and turns a child's wait status back into a message for its parent. The handler is stored here
 * so that every jq state created afterwards can be given it.
 */
#include "core/query/jq_containment.h"

#include <cstring>
#include <new>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern "C" {
#include "jq/src/jv.h"
}

namespace quillon {

namespace {

[[noreturn]] void out_of_memory() { _exit(kJqOutOfMemoryStatus); }

void jq_out_of_memory(void*) { out_of_memory(); }

JqMemoryHandler memory_handler = nullptr;

}  // namespace

JqMemoryHandler jq_memory_handler() { return memory_handler; }

void prepare_jq_child_process() {
  rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  // libjq aborts after calling its handler; nothing is left to unwind in a
  // child that only runs filters, so it ends at once with its own status.
  memory_handler = jq_out_of_memory;
  jv_nomem_handler(jq_out_of_memory, nullptr);
  // Allocations through operator new end the process the same way as libjq's own failed
  // allocations.
  std::set_new_handler(out_of_memory);
}

std::string jq_stop_message(int wait_status, std::size_t memory_limit) {
  if (WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == kJqOutOfMemoryStatus) {
    std::string message = "The jq engine ran out of memory";
    // The limit is shown in whole MB, rounded down: 1.5 GB of bytes gives 1536 MB.
    if (memory_limit) message += " (limit: " + std::to_string(memory_limit >> 20) + " MB)";
    return message;
  }
  std::string cause;
  if (WIFSIGNALED(wait_status)) {
    const char* name = strsignal(WTERMSIG(wait_status));
    // strsignal may give null; the signal number is shown instead.
    cause = name ? name : "signal " + std::to_string(WTERMSIG(wait_status));
  } else if (WIFEXITED(wait_status)) {
    cause = "exit status " + std::to_string(WEXITSTATUS(wait_status));
  } else {
    cause = "status " + std::to_string(wait_status);
  }
  return "The jq engine stopped unexpectedly (" + cause + ")";
}

std::size_t default_jq_memory_limit() {
  long pages = sysconf(_SC_PHYS_PAGES);
  long page_size = sysconf(_SC_PAGESIZE);
  // Zero when sysconf fails, so the 1 GB floor applies; a machine with 16 GB gives 8 GB.
  std::size_t half = pages > 0 && page_size > 0 ? static_cast<std::size_t>(pages) * static_cast<std::size_t>(page_size) / 2 : 0;
  constexpr std::size_t kAtLeast = std::size_t{1} << 30;
  return half > kAtLeast ? half : kAtLeast;
}

}  // namespace quillon
