#include "host/bridge/host_commands.h"

#include <gio/gio.h>

#include "core/document/write.h"
#include "host/app/close_guard.h"
#include "host/app/host_context.h"
#include "host/app/identity.h"
#include "host/bridge/dialogs.h"
#include "host/files/file_access.h"
#include "host/files/launch_file.h"
#include "host/links/allowed_links.h"
#include "host/update/update_check.h"

namespace quillon::host {

std::string CommandArgs::string(const char* name) const {
  auto n = doc.find(doc.root(), name);
  return n && doc.kind(*n) == Kind::String ? std::string(doc.string(*n)) : std::string();
}

NodeId CommandArgs::node(const char* name) const { return *doc.find(doc.root(), name); }

bool CommandArgs::has(const char* name) const {
  auto n = doc.find(doc.root(), name);
  return n && doc.kind(*n) != Kind::Null;
}

namespace {

std::vector<FileFilter> filters_from(const CommandArgs& args) {
  std::vector<FileFilter> filters;
  if (!args.has("filters")) return filters;
  const Document& d = args.doc;
  NodeId list = args.node("filters");
  for (std::uint32_t i = 0; i < d.size(list); ++i) {
    NodeId item = d.child(list, i);
    if (d.kind(item) != Kind::Object) continue;
    FileFilter filter;
    if (auto name = d.find(item, "name"); name && d.kind(*name) == Kind::String) filter.name = d.string(*name);
    if (auto exts = d.find(item, "extensions"); exts && d.kind(*exts) == Kind::Array)
      for (std::uint32_t j = 0; j < d.size(*exts); ++j)
        if (d.kind(d.child(*exts, j)) == Kind::String) filter.extensions.emplace_back(d.string(d.child(*exts, j)));
    filters.push_back(std::move(filter));
  }
  return filters;
}

std::string path_or_null(const std::optional<std::string>& path) { return path ? json_string(*path) : "null"; }

void get_launch_file_path(const CommandArgs&, Respond respond) {
  auto path = launch_file_path(host_context().args);
  if (path) host_context().chosen_paths.allow(*path);
  respond(CommandReply::value(path_or_null(path)));
}

void read_text_file_path(const CommandArgs& args, Respond respond) {
  std::string path = args.string("path");
  if (!host_context().chosen_paths.allowed(path)) return respond(CommandReply::failure(kPathNotChosen));
  auto text = read_text_file(path);
  if (!text.ok()) return respond(CommandReply::failure(text.error().message));
  respond(CommandReply::value(json_string(text.value())));
}

void write_text_file_path(const CommandArgs& args, Respond respond) {
  std::string path = args.string("path");
  if (!host_context().chosen_paths.allowed(path)) return respond(CommandReply::failure(kPathNotChosen));
  auto written = write_text_file(path, args.string("contents"));
  if (!written.ok()) return respond(CommandReply::failure(written.error().message));
  respond(CommandReply::value("null"));
}

void desktop_app_version(const CommandArgs&, Respond respond) { respond(CommandReply::value(json_string(kVersion))); }

struct UpdateJob {
  Respond respond;
  Result<std::string> result = Result<std::string>::failure("");
};

void fetch_latest_update_command(const CommandArgs&, Respond respond) {
  GTask* task = g_task_new(nullptr, nullptr,
                           [](GObject*, GAsyncResult* res, gpointer) {
                             auto* job = static_cast<UpdateJob*>(g_task_get_task_data(G_TASK(res)));
                             if (job->result.ok()) job->respond(CommandReply::value(job->result.value()));
                             else job->respond(CommandReply::failure(job->result.error().message));
                           },
                           nullptr);
  g_task_set_task_data(task, new UpdateJob{std::move(respond)}, [](gpointer p) { delete static_cast<UpdateJob*>(p); });
  g_task_run_in_thread(task, [](GTask* t, gpointer, gpointer data, GCancellable*) {
    auto* job = static_cast<UpdateJob*>(data);
    job->result = fetch_latest_update(default_update_options());
    g_task_return_boolean(t, TRUE);
  });
  g_object_unref(task);
}

void open_external_url(const CommandArgs& args, Respond respond) {
  std::string url = args.string("url");
  if (!is_allowed_link(url)) return respond(CommandReply::failure(kLinkNotAllowed));
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error)) {
    std::string message = error ? error->message : "The link could not be opened.";
    g_clear_error(&error);
    return respond(CommandReply::failure(message));
  }
  respond(CommandReply::value("null"));
}

void open_file_dialog(const CommandArgs& args, Respond respond) {
  respond(CommandReply::value(path_or_null(run_open_dialog(filters_from(args)))));
}

void save_file_dialog(const CommandArgs& args, Respond respond) {
  std::string suggested = args.has("suggestedName") ? args.string("suggestedName") : "untitled.json";
  if (suggested.empty()) suggested = "untitled.json";
  respond(CommandReply::value(path_or_null(run_save_dialog(suggested, filters_from(args)))));
}

// Exports: the save dialog with the suggested name, then the host writes the
// file itself, so the text never has to be handed to a download in the page.
void save_export_file(const CommandArgs& args, Respond respond) {
  std::string suggested = args.string("suggestedName");
  if (suggested.empty()) suggested = "export.txt";
  auto path = run_export_save_dialog(suggested);
  if (!path) return respond(CommandReply::value("null"));
  auto written = write_text_file(*path, args.string("contents"));
  if (!written.ok()) return respond(CommandReply::failure(written.error().message));
  respond(CommandReply::value(json_string(*path)));
}

void message_dialog(const CommandArgs& args, Respond respond) {
  run_message_dialog(args.string("title"), args.string("message"));
  respond(CommandReply::value("null"));
}

void set_window_title(const CommandArgs& args, Respond respond) {
  gtk_window_set_title(GTK_WINDOW(host_context().window), args.string("title").c_str());
  respond(CommandReply::value("null"));
}

void ask_unsaved_changes(const CommandArgs& args, Respond respond) {
  close_request_taken();
  UnsavedChoice choice = run_unsaved_changes_dialog(args.string("title"), args.string("message"));
  close_request_finished();
  const char* answer = choice == UnsavedChoice::Save ? "save" : choice == UnsavedChoice::Discard ? "discard" : "cancel";
  respond(CommandReply::value(json_string(answer)));
}

void close_window(const CommandArgs&, Respond respond) {
  respond(CommandReply::value("null"));
  close_now();
}

const char* type_name(ArgType type) {
  switch (type) {
    case ArgType::String: return "a string";
    case ArgType::Array: return "an array";
    default: return "a value";
  }
}

bool matches(const Document& doc, NodeId node, ArgType type) {
  switch (type) {
    case ArgType::String: return doc.kind(node) == Kind::String;
    case ArgType::Array: return doc.kind(node) == Kind::Array;
    default: return true;
  }
}

}  // namespace

const std::vector<HostCommand>& host_commands() {
  static const std::vector<HostCommand> commands = {
      {"get_launch_file_path", {}, get_launch_file_path},
      {"read_text_file_path", {{"path", ArgType::String}}, read_text_file_path},
      {"write_text_file_path", {{"path", ArgType::String}, {"contents", ArgType::String}}, write_text_file_path},
      {"desktop_app_version", {}, desktop_app_version},
      {"fetch_latest_update", {}, fetch_latest_update_command},
      {"open_external_url", {{"url", ArgType::String}}, open_external_url},
      {"open_file_dialog", {{"filters", ArgType::Array, false}}, open_file_dialog},
      {"save_file_dialog", {{"suggestedName", ArgType::String, false}, {"filters", ArgType::Array, false}},
       save_file_dialog},
      {"save_export_file", {{"suggestedName", ArgType::String}, {"contents", ArgType::String}}, save_export_file},
      {"message_dialog", {{"title", ArgType::String}, {"message", ArgType::String}}, message_dialog},
      {"set_window_title", {{"title", ArgType::String}}, set_window_title},
      {"ask_unsaved_changes", {{"title", ArgType::String}, {"message", ArgType::String}}, ask_unsaved_changes},
      {"close_window", {}, close_window},
  };
  return commands;
}

void dispatch_host_command(const std::string& name, const Document& args, Respond respond) {
  for (const auto& command : host_commands()) {
    if (name != command.name) continue;
    for (const auto& spec : command.args) {
      auto node = args.find(args.root(), spec.name);
      bool absent = !node || args.kind(*node) == Kind::Null;
      if (absent && !spec.required) continue;
      if (absent)
        return respond(CommandReply::failure("command " + name + " missing required key " + spec.name));
      if (!matches(args, *node, spec.type))
        return respond(CommandReply::failure("invalid args `" + std::string(spec.name) + "` for command `" + name +
                                             "`: expected " + type_name(spec.type)));
    }
    command.run(CommandArgs{args}, std::move(respond));
    return;
  }
  respond(CommandReply::failure("command " + name + " not found"));
}

}  // namespace quillon::host
