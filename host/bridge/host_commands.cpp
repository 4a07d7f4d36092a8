/*
 * Holds the table of commands the page may call, together with the dispatcher that looks up a
 * name, checks its arguments and runs it. Every command answers through the Respond it is given.
 * Most answer before returning, while the update check answers later from a GTask completion
 * callback. File commands go through the shared chosen-path set, and the launch file path is added
 * to that set here so the page can then read and write it.
 */
#include "host/bridge/host_commands.h"

#include <gio/gio.h>

#include "core/document/json_builder.h"
#include "core/document/write.h"
#include "host/app/close_guard.h"
#include "host/app/dialogs.h"
#include "host/common/host_context.h"
#include "host/common/identity.h"
#include "host/files/file_access.h"
#include "host/files/launch_file.h"
#include "host/links/allowed_links.h"
#include "host/update/update_check.h"

namespace quillon::host {

namespace {

// Entries that are not objects are skipped, as are extensions that are not strings; a missing name
// becomes "". With no filters argument, the list is empty.
std::vector<FileFilter> filters_from(const Args& args) {
  std::vector<FileFilter> filters;
  auto list = args.node("filters");
  if (!list) return filters;
  const Document& d = args.doc();
  for (std::uint32_t i = 0; i < d.size(*list); ++i) {
    NodeId item = d.child(*list, i);
    if (d.kind(item) != Kind::Object) continue;
    Args entry(d, item);
    FileFilter filter;
    filter.name = entry.string_or("name", "");
    if (auto exts = entry.node("extensions"); exts && d.kind(*exts) == Kind::Array)
      for (std::uint32_t j = 0; j < d.size(*exts); ++j)
        if (d.kind(d.child(*exts, j)) == Kind::String) filter.extensions.emplace_back(d.string(d.child(*exts, j)));
    filters.push_back(std::move(filter));
  }
  return filters;
}

std::string text_arg(const Args& args, const char* name) { return std::string(args.string_or(name, "")); }

CallOutput path_answer(const std::optional<std::string>& path) {
  JsonBuilder b;
  b.string_or_null(path);
  return CallOutput::result(b.take());
}

CallOutput null_answer() { return CallOutput::result("null"); }

void get_launch_file_path(const Args&, Respond respond) {
  auto path = launch_file_path(host_context().args);
  // Reporting the launch path also adds it to the chosen paths, so the later read and write
  // commands accept it.
  if (path) host_context().chosen_paths.allow(*path);
  respond(path_answer(path));
}

void read_text_file_path(const Args& args, Respond respond) {
  auto text = read_chosen_file(host_context().chosen_paths, text_arg(args, "path"));
  if (!text.ok()) return respond(CallOutput::failure(text.error().message));
  respond(CallOutput::result(json_string(text.value())));
}

void write_text_file_path(const Args& args, Respond respond) {
  auto written = write_chosen_file(host_context().chosen_paths, text_arg(args, "path"), args.string_or("contents", ""));
  if (!written.ok()) return respond(CallOutput::failure(written.error().message));
  respond(null_answer());
}

void desktop_app_version(const Args&, Respond respond) { respond(CallOutput::result(json_string(kVersion))); }

// Owned by its GTask and deleted when the task is freed; the worker fills result, and the
// completion callback reads it.
struct UpdateJob {
  Respond respond;
  UpdateCheckOptions options;
  // A placeholder until the worker runs; the callback reads result only after the worker has
  // finished.
  Result<std::string> result = Result<std::string>::failure("");
};

// The network fetch runs on a GTask worker thread. The completion callback then answers on the
// context that was current when the task was created. The local unref drops only this function's
// reference, since the task keeps itself alive while it runs.
void fetch_latest_update_command(const Args&, Respond respond) {
  GTask* task = g_task_new(nullptr, nullptr,
                           [](GObject*, GAsyncResult* res, gpointer) {
                             auto* job = static_cast<UpdateJob*>(g_task_get_task_data(G_TASK(res)));
                             if (job->result.ok()) job->respond(CallOutput::result(job->result.value()));
                             else job->respond(CallOutput::failure(job->result.error().message));
                           },
                           nullptr);
  auto* job = new UpdateJob{std::move(respond), update_options_for_run(host_context().args, host_context().automation)};
  g_task_set_task_data(task, job, [](gpointer p) { delete static_cast<UpdateJob*>(p); });
  g_task_run_in_thread(task, [](GTask* t, gpointer, gpointer data, GCancellable*) {
    auto* job = static_cast<UpdateJob*>(data);
    job->result = fetch_latest_update(job->options);
    g_task_return_boolean(t, TRUE);
  });
  g_object_unref(task);
}

void open_external_url(const Args& args, Respond respond) {
  std::string url = text_arg(args, "url");
  // The link is checked before anything is handed to the desktop launcher.
  if (!is_allowed_link(url)) return respond(CallOutput::failure(kLinkNotAllowed));
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error)) {
    std::string message = error ? error->message : "The link could not be opened.";
    g_clear_error(&error);
    return respond(CallOutput::failure(message));
  }
  respond(null_answer());
}

void open_file_dialog(const Args& args, Respond respond) { respond(path_answer(run_open_dialog(filters_from(args)))); }

void save_file_dialog(const Args& args, Respond respond) {
  std::string suggested = text_arg(args, "suggestedName");
  // An empty or missing suggested name becomes "untitled.json".
  if (suggested.empty()) suggested = "untitled.json";
  respond(path_answer(run_save_dialog(suggested, filters_from(args))));
}

void message_dialog(const Args& args, Respond respond) {
  run_message_dialog(text_arg(args, "title"), text_arg(args, "message"));
  respond(null_answer());
}

void set_window_title(const Args& args, Respond respond) {
  gtk_window_set_title(GTK_WINDOW(host_context().window), text_arg(args, "title").c_str());
  respond(null_answer());
}

void ask_unsaved_changes(const Args& args, Respond respond) {
  // The modal dialog runs between these two calls to the close guard.
  close_request_taken();
  UnsavedChoice choice = run_unsaved_changes_dialog(text_arg(args, "title"), text_arg(args, "message"));
  close_request_finished();
  // Any choice other than Save or Discard answers "cancel".
  const char* answer = choice == UnsavedChoice::Save ? "save" : choice == UnsavedChoice::Discard ? "discard" : "cancel";
  respond(CallOutput::result(json_string(answer)));
}

void close_window(const Args&, Respond respond) {
  // The reply goes out before the window closes, so the page's promise resolves first.
  respond(null_answer());
  close_now();
}

}  // namespace

const std::vector<HostCommand>& host_commands() {
  const auto S = ArgType::String;
  const auto A = ArgType::Array;
  // Built once on first use; S and A only shorten the argument types, and kOptional marks
  // arguments that may be left out.
  static const std::vector<HostCommand> commands = {
      {"get_launch_file_path", {}, get_launch_file_path},
      {"read_text_file_path", {{"path", S}}, read_text_file_path},
      {"write_text_file_path", {{"path", S}, {"contents", S}}, write_text_file_path},
      {"desktop_app_version", {}, desktop_app_version},
      {"fetch_latest_update", {}, fetch_latest_update_command},
      {"open_external_url", {{"url", S}}, open_external_url},
      {"open_file_dialog", {{"filters", A, kOptional}}, open_file_dialog},
      {"save_file_dialog", {{"suggestedName", S, kOptional}, {"filters", A, kOptional}}, save_file_dialog},
      {"message_dialog", {{"title", S}, {"message", S}}, message_dialog},
      {"set_window_title", {{"title", S}}, set_window_title},
      {"ask_unsaved_changes", {{"title", S}, {"message", S}}, ask_unsaved_changes},
      {"close_window", {}, close_window},
  };
  return commands;
}

// A linear search by exact name; the first match has its arguments checked and is then run. An
// unknown name answers "command <name> not found".
void dispatch_host_command(const std::string& name, const Document& args, Respond respond) {
  for (const auto& command : host_commands()) {
    if (name != command.name) continue;
    if (auto error = check_args("command", name, args, command.args)) return respond(CallOutput::failure(*error));
    command.run(Args(args), std::move(respond));
    return;
  }
  respond(CallOutput::failure("command " + name + " not found"));
}

}  // namespace quillon::host
