#pragma once
// The commands the page may send over the message channel, by name: one line
// each in the table of host_commands.cpp, with its declared arguments. The
// arguments are checked (core/api/call_args.h) before a command runs; it
// answers a JSON value or an error text, the same reply as a core call.

#include <functional>
#include <string>
#include <vector>

#include "core/api/call_args.h"
#include "core/api/call_table.h"

namespace quillon::host {

using Respond = std::function<void(CallOutput)>;

struct HostCommand {
  const char* name;
  std::vector<ArgSpec> args;
  // Synchronous commands answer before returning; others call respond later on the main thread.
  std::function<void(const Args&, Respond)> run;
};

const std::vector<HostCommand>& host_commands();

// Checks the arguments, then runs the command; unknown names and bad arguments
// answer an error without running anything.
void dispatch_host_command(const std::string& name, const Document& args, Respond respond);

}  // namespace quillon::host
