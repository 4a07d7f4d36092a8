#pragma once
// libjq runs in a child process wherever filters run: the desktop program's
// jq worker, and the command-line tool's filter run. A fault inside libjq (a
// crash, a failed assertion, memory that runs out) then ends only that child,
// and its parent turns the way the child ended into an error message.

#include <cstddef>
#include <string>

namespace quillon {

// The status a filter-running process ends with when memory runs out.
inline constexpr int kJqOutOfMemoryStatus = 86;

// In the child, before running filters: no core file is written, and when
// libjq (or our own code) cannot allocate, the process ends with
// kJqOutOfMemoryStatus instead of aborting.
void prepare_jq_child_process();

// What each jq state is to call when libjq cannot allocate: nullptr (libjq's
// own abort) unless prepare_jq_child_process() ran.
using JqMemoryHandler = void (*)(void*);
JqMemoryHandler jq_memory_handler();

// The error for a child that ended, with `wait_status` as waitpid() gave it,
// before it answered: "The jq engine stopped unexpectedly (Segmentation
// fault)", or "The jq engine ran out of memory" and, when the child had a
// `memory_limit` (bytes; 0 for none), "(limit: N MB)".
std::string jq_stop_message(int wait_status, std::size_t memory_limit = 0);

// The memory a jq worker may use: half the machine's memory, at least 1 GB.
std::size_t default_jq_memory_limit();

}  // namespace quillon
