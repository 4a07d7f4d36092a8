#pragma once
// Calls served by the host itself beside the core table, reached the same way
// (POST app://quillon/core/<name>) and declared the same way: jq filters, which
// run in the killable worker process, the user's chosen files, whose texts are
// too big for the message channel (it stalls the window for seconds at 100 MB),
// and exports, which the host saves itself.

#include <functional>
#include <string_view>
#include <vector>

#include "core/api/call_table.h"

namespace quillon::host {

// A host call: an entry of the core's shape, and the part of it that must run
// on the main thread (dialogs), given what the entry answered on its lane.
struct HostCall {
  CallEntry entry;
  std::function<CallOutput(CallOutput)> on_main = nullptr;
};

// All host calls, sorted by name.
const std::vector<HostCall>& host_calls();
const HostCall* find_host_call(std::string_view name);

// Runs the call's entry with its checked arguments (a worker thread).
CallOutput run_host_call(const HostCall& call, std::string_view args_json, std::string_view body);
// Its main-thread part, if any (the main thread).
CallOutput finish_host_call(const HostCall& call, CallOutput out);

}  // namespace quillon::host
