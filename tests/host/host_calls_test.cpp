// The host's own calls and commands reach their handlers through their tables,
// with the arguments checked first, and the two doors to the user's files
// answer alike.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "core/api/call_table.h"
#include "core/document/parse.h"
#include "host/bridge/host_commands.h"
#include "host/common/host_context.h"
#include "host/common/identity.h"
#include "host/files/file_access.h"
#include "host/scheme/host_calls.h"

using namespace quillon;
using namespace quillon::host;

namespace {

// Looks a host call up by name and runs it with the given arguments and body. An unknown name
// fails the test and answers a failure.
CallOutput host_call(std::string_view name, std::string_view args, std::string_view body = {}) {
  const HostCall* call = find_host_call(name);
  EXPECT_NE(call, nullptr) << name;
  return call ? run_host_call(*call, args, body) : CallOutput::failure("no such host call");
}

// Parses the arguments, dispatches the command and keeps the output its callback delivers. If the
// callback does not run, the answer stays the no answer failure.
CallOutput command(const std::string& name, std::string_view args) {
  auto doc = parse_json(args);
  EXPECT_TRUE(doc.ok()) << args;
  CallOutput answer = CallOutput::failure("no answer");
  dispatch_host_command(name, doc.value(), [&](CallOutput out) { answer = std::move(out); });
  return answer;
}

// All seven host calls are found under their own names and run on the waiting lane. No host call
// name is also a core call, so neither table shadows the other.
TEST(HostCalls, TheTableRoutesEachNameAndNoneHidesACoreCall) {
  for (const char* name : {"file_read", "file_write", "export_save", "jq_ping", "jq_run", "jq_close", "query_copy"}) {
    const HostCall* call = find_host_call(name);
    ASSERT_NE(call, nullptr) << name;
    EXPECT_EQ(call->entry.name, name);
    EXPECT_EQ(call->entry.lane, Lane::Waiting) << name;
  }
  EXPECT_EQ(find_host_call("parse_document"), nullptr);
  for (const HostCall& call : host_calls()) EXPECT_EQ(find_call(call.entry.name), nullptr) << call.entry.name;
  // The main thread's parts: the save dialog, and the clipboard.
  EXPECT_TRUE(find_host_call("export_save")->on_main);
  EXPECT_TRUE(find_host_call("query_copy")->on_main);
  EXPECT_FALSE(find_host_call("file_read")->on_main);
}

// Argument checks run before the handler, and their errors name the call together with the missing
// key or the wrong type.
TEST(HostCalls, ArgumentsAreCheckedBeforeAnythingRuns) {
  EXPECT_EQ(host_call("file_read", "{}").error, "call file_read missing required key path");
  EXPECT_EQ(host_call("file_write", R"({"path":7})", "x").error,
            "invalid args `path` for call `file_write`: expected a string");
  EXPECT_EQ(host_call("jq_run", R"({"filter":"."})", "1").error, "call jq_run missing required key requestId");
  // An output the host no longer holds is refused before the clipboard is touched.
  EXPECT_EQ(host_call("query_copy", R"({"outputId":424242})").error, "The output is no longer held");
  EXPECT_EQ(host_call("export_save", R"({"fileName":"a.csv"})", "[]").error,
            "call export_save missing required key format");
  // A failure passes the main-thread part untouched: no dialog opens.
  const HostCall& save = *find_host_call("export_save");
  // finish_host_call is given the failed output of the first part and passes it through unchanged.
  CallOutput failed = finish_host_call(save, host_call("export_save", R"({"format":"nope"})", "[]"));
  EXPECT_EQ(failed.error, "Unknown export format: nope");
}

// The file_* calls and the *_text_file_path commands share host_context().chosen_paths. Both
// refuse an unchosen path with the same message and create nothing, and a single allow opens both.
TEST(HostCalls, BothDoorsToTheUsersFilesServeOnlyChosenPathsAlike) {
  char pattern[] = "/tmp/quillon-host-calls-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  const std::string path = dir + "/doc.json";
  const std::string args = "{\"path\":\"" + path + "\"}";
  const std::string command_args = "{\"path\":\"" + path + "\",\"contents\":\"[2]\"}";

  EXPECT_EQ(host_call("file_write", args, "[1]").error, kPathNotChosen);
  EXPECT_EQ(command("write_text_file_path", command_args).error, kPathNotChosen);
  EXPECT_EQ(host_call("file_read", args).error, kPathNotChosen);
  EXPECT_EQ(command("read_text_file_path", args).error, kPathNotChosen);
  EXPECT_NE(access(path.c_str(), F_OK), 0);

  // Allowing the path in the shared context lets both ways through from here on.
  host_context().chosen_paths.allow(path);
  ASSERT_TRUE(host_call("file_write", args, "[1]").ok);
  CallOutput read = host_call("file_read", args);
  ASSERT_TRUE(read.ok) << read.error;
  // file_read answers the byte size as JSON and the text as the body, while the read command
  // returns the text as a JSON string.
  EXPECT_EQ(read.json, R"({"size":3})");
  EXPECT_EQ(read.body, "[1]");
  ASSERT_TRUE(command("write_text_file_path", command_args).ok);
  EXPECT_EQ(command("read_text_file_path", args).json, "\"[2]\"");
  // The temporary directory is removed here because this test has no fixture to tear it down.
  std::system(("rm -rf " + dir).c_str());
}

TEST(HostCommands, TheTableChecksArgumentsAndNamesUnknownCommands) {
  // Command errors name the command in the same places where call errors name the call.
  EXPECT_EQ(command("read_text_file_path", "{}").error, "command read_text_file_path missing required key path");
  EXPECT_EQ(command("read_text_file_path", R"({"path":42})").error,
            "invalid args `path` for command `read_text_file_path`: expected a string");
  EXPECT_EQ(command("no_such_command", "{}").error, "command no_such_command not found");
  // desktop_app_version answers kVersion as a JSON string.
  EXPECT_EQ(command("desktop_app_version", "{}").json, std::string("\"") + kVersion + "\"");
  // Exactly the commands the page uses; a command nothing calls is gone.
  std::string names;
  // The names are joined in table order with a trailing space after each, so the list below must
  // match exactly, last space included.
  for (const HostCommand& c : host_commands()) names += std::string(c.name) + " ";
  EXPECT_EQ(names,
            "get_launch_file_path read_text_file_path write_text_file_path desktop_app_version fetch_latest_update "
            "open_external_url open_file_dialog save_file_dialog message_dialog set_window_title ask_unsaved_changes "
            "close_window ");
}

}  // namespace
