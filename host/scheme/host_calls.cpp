// jq_ping {} → {error}: null once the jq engine has started, else why it could not.
// jq_run {requestId, filter} with the JSON text as body → {superseded, result, error},
//   or, for an output over 1 MB, result null and output {outputId, lineCount, bytes,
//   lines} (held_output.h); a newer request kills the filter still running.
// jq_close {} stops the worker and forgets the held outputs (the JQ tab went away).
// query_copy {outputId} puts a held output on the clipboard → {bytes}.
// file_read {path, hold?} → {size, textId?} with the file's text as body (a big one held
//   for the page to name); with hold true a big text stays in the host alone →
//   {size, textId, length: its UTF-16 length}, for the page to fetch by
//   text_piece without one long answer holding it up; file_write {path} with the text as body → null. Both
//   serve only paths the user chose in this run.
// export_save {format, fileName?, table?} with the JSON text as body (or textId):
//   the export is written off the main thread, then the save dialog asks where
//   and the host writes the file itself → {path}, {path: null} when cancelled,
//   {blank: true} without a dialog for a blank text, or the writer's or the
//   file system's message. The exported text never
//   reaches the page.
// image_save {fileName} with an image the page drew as body (bytes as they
//   are): the save dialog asks where and the host writes it, answered as for
//   export_save.
// text_save {fileName} with a text as body (or textId, a text the host holds):
//   saved as it is, answered as for export_save; a held text never travels
//   back to the host.
#include "host/scheme/host_calls.h"

#include <glib.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <memory>

#include "core/api/document_store.h"
#include "core/common/text.h"
#include "core/document/json_builder.h"
#include "core/document/parse.h"
#include "core/query/held_output.h"
#include "core/query/jq_worker_client.h"
#include "host/app/dialogs.h"
#include "host/common/host_context.h"
#include "host/files/file_access.h"

namespace quillon::host {

namespace {

JqWorkerClient& jq_client() {
  static JqWorkerClient* client = [] {
    gchar* self = g_file_read_link("/proc/self/exe", nullptr);
    std::string exe = self ? self : "quillon";
    g_free(self);
    return new JqWorkerClient(exe, {"--jq-worker"});
  }();
  return *client;
}

std::string path_arg(const CallInput& in) { return std::string(*in.args.string("path")); }

CallOutput file_read(const CallInput& in) {
  auto text = read_chosen_file(host_context().chosen_paths, path_arg(in));
  if (!text.ok()) return CallOutput::failure(text.error().message);
  JsonBuilder b;
  b.begin_object().field("size", text.value().size());
  if (text.value().size() < DocumentStore::kHeldTextMinBytes) return CallOutput::bulk(b.end().take(), std::move(text.value()));
  auto held = std::make_shared<const std::string>(std::move(text.value()));
  b.field("textId", in.documents.add_text(held));
  if (in.args.boolean("hold").value_or(false)) return CallOutput::result(b.field("length", utf16_length(*held)).end().take());
  b.end();
  return CallOutput::bulk(b.take(), *held);
}

CallOutput file_write(const CallInput& in) {
  auto written = write_chosen_file(host_context().chosen_paths, path_arg(in), in.body);
  return written.ok() ? CallOutput::result("null") : CallOutput::failure(written.error().message);
}

CallOutput jq_ping(const CallInput&) {
  Status started = jq_client().start();
  std::optional<std::string> error;
  if (!started.ok()) error = started.error().message;
  return CallOutput::result(json_object_with("error", error));
}

CallOutput jq_run(const CallInput& in) {
  JqAnswer answer = jq_client().run(*in.args.count("requestId"), in.body, *in.args.string("filter"));
  JsonBuilder b;
  b.begin_object().field("superseded", answer.superseded).field("error", answer.error);
  if (answer.result) add_output_members(b, std::move(*answer.result));
  else b.field("result", nullptr);
  return CallOutput::result(b.end().take());
}

CallOutput jq_close(const CallInput&) {
  jq_client().close();
  held_outputs().clear();
  return CallOutput::result("null");
}

constexpr const char* kOutputGone = "The output is no longer held";

CallOutput query_copy_check(const CallInput& in) {
  const auto id = *in.args.count("outputId");
  if (!held_outputs().get(id)) return CallOutput::failure(kOutputGone);
  return CallOutput::result(json_object_with("outputId", id));
}

// On the main thread: the output goes on the clipboard by reference; GTK asks
// for the text only when something pastes it.
CallOutput query_copy_to_clipboard(CallOutput checked) {
  if (!checked.ok) return checked;
  std::shared_ptr<const HeldOutput> output;
  if (auto answer = parse_json(checked.json); answer.ok())
    if (auto id = Args(answer.value()).count("outputId")) output = held_outputs().get(*id);
  if (!output) return CallOutput::failure(kOutputGone);
  static const GtkTargetEntry targets[] = {{const_cast<gchar*>("UTF8_STRING"), 0, 0},
                                           {const_cast<gchar*>("text/plain;charset=utf-8"), 0, 0},
                                           {const_cast<gchar*>("TEXT"), 0, 0},
                                           {const_cast<gchar*>("STRING"), 0, 0}};
  auto* kept = new std::shared_ptr<const HeldOutput>(output);
  auto give = [](GtkClipboard*, GtkSelectionData* data, guint, gpointer kept) {
    const std::string& text = (*static_cast<std::shared_ptr<const HeldOutput>*>(kept))->text();
    gtk_selection_data_set_text(data, text.data(), static_cast<gint>(text.size()));
  };
  auto forget = [](GtkClipboard*, gpointer kept) { delete static_cast<std::shared_ptr<const HeldOutput>*>(kept); };
  GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  if (!gtk_clipboard_set_with_data(clipboard, targets, G_N_ELEMENTS(targets), give, forget, kept)) {
    delete kept;
    return CallOutput::failure("The clipboard could not be set");
  }
  return CallOutput::result(json_object_with("bytes", output->text().size()));
}

// Off the main thread: the export itself, by the core's export call (export_save
// declares the same arguments, already checked).
CallOutput export_write(const CallInput& in) { return find_call("export_document")->handler(in); }

// An image or a text is saved as it came; the main-thread part is export_save's.
CallOutput save_as_is(const CallInput& in) {
  return CallOutput::bulk(json_object_with("fileName", *in.args.string("fileName")), std::string(in.body));
}

// On the main thread: where to save it, then the host writes the file.
CallOutput export_save_where(CallOutput exported) {
  if (!exported.ok) return exported;
  std::string suggested = "export.txt";
  if (auto answer = parse_json(exported.json); answer.ok()) {
    // Nothing to save: no dialog, the page says so.
    if (Args(answer.value()).boolean("blank").value_or(false)) return exported;
    auto name = Args(answer.value()).string("fileName");
    if (name && !name->empty()) suggested = std::string(*name);
  }
  auto path = run_export_save_dialog(suggested);
  if (!path) return CallOutput::result(json_object_with("path", nullptr));
  auto written = write_text_file(*path, exported.body);
  if (!written.ok()) return CallOutput::failure(written.error().message);
  return CallOutput::result(json_object_with("path", *path));
}

}  // namespace

const std::vector<HostCall>& host_calls() {
  static const std::vector<HostCall> calls = [] {
    const auto S = ArgType::String;
    const auto W = Lane::Waiting;
    std::vector<HostCall> table = {
        {{"export_save", W, {{"format", S}, {"fileName", S, kOptional}, {"table", S, kOptional}}, export_write, "Writes an export and saves it where the user chooses"}, export_save_where},
        {{"image_save", W, {{"fileName", S}}, save_as_is, "Saves the body (an image the page drew) where the user chooses"}, export_save_where},
        {{"text_save", W, {{"fileName", S}}, save_as_is, "Saves the body (or the held text textId) as it is where the user chooses"}, export_save_where},
        {{"file_read", W, {{"path", S}, {"hold", ArgType::Bool, kOptional}}, file_read, "Reads a file the user chose; its text as the body"}},
        {{"file_write", W, {{"path", S}}, file_write, "Writes the body to a file the user chose"}},
        {{"jq_close", W, {}, jq_close, "Stops the jq worker and forgets the held query outputs"}},
        {{"jq_ping", W, {}, jq_ping, "Starts the jq worker if needed: {error: null} once its engine is ready"}},
        {{"jq_run", W, {{"requestId", ArgType::Count}, {"filter", S}}, jq_run, "Runs a jq filter over the body in the worker process"}},
        {{"query_copy", W, {{"outputId", ArgType::Count}}, query_copy_check, "Puts a held query output on the clipboard"}, query_copy_to_clipboard},
    };
    std::sort(table.begin(), table.end(), [](const HostCall& a, const HostCall& b) { return a.entry.name < b.entry.name; });
    return table;
  }();
  return calls;
}

const HostCall* find_host_call(std::string_view name) {
  for (const HostCall& call : host_calls())
    if (call.entry.name == name) return &call;
  return nullptr;
}

CallOutput run_host_call(const HostCall& call, std::string_view args_json, std::string_view body) {
  return run_call(call.entry, args_json, body, host_context().documents);
}

CallOutput finish_host_call(const HostCall& call, CallOutput out) {
  return call.on_main ? call.on_main(std::move(out)) : std::move(out);
}

}  // namespace quillon::host
