#pragma once
// The commands the page may send, by name. Each takes its named arguments
// (already checked for presence and type) and answers JSON or an error text.

#include <functional>
#include <string>
#include <vector>

#include "core/document/document.h"

namespace quillon::host {

struct CommandReply {
  bool ok = true;
  std::string json = "null";
  std::string error;
  static CommandReply value(std::string json) { return {true, std::move(json), {}}; }
  static CommandReply failure(std::string error) { return {false, "null", std::move(error)}; }
};

using Respond = std::function<void(CommandReply)>;

struct CommandArgs {
  const Document& doc;
  std::string string(const char* name) const;  // a checked string argument
  NodeId node(const char* name) const;         // any checked argument
  bool has(const char* name) const;
};

enum class ArgType { String, Array, Any };
struct ArgSpec {
  const char* name;
  ArgType type;
  bool required = true;
};

struct HostCommand {
  const char* name;
  std::vector<ArgSpec> args;
  // Synchronous commands answer before returning; others call respond later on the main thread.
  std::function<void(const CommandArgs&, Respond)> run;
};

const std::vector<HostCommand>& host_commands();

// Checks the arguments, then runs the command; unknown names and bad arguments
// answer an error without running anything.
void dispatch_host_command(const std::string& name, const Document& args, Respond respond);

}  // namespace quillon::host
