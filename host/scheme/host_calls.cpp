#include "host/scheme/host_calls.h"

#include <glib.h>

#include <memory>
#include <mutex>

#include "core/document/parse.h"
#include "core/document/write.h"
#include "core/query/jq_worker_client.h"
#include "host/app/host_context.h"
#include "host/bridge/dialogs.h"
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

std::string optional_text(const std::optional<std::string>& text) { return text ? json_string(*text) : "null"; }

CallOutput file_call(std::string_view name, const Document& args, std::string_view body) {
  auto path_node = args.find(0, "path");
  if (!path_node || args.kind(*path_node) != Kind::String) return CallOutput::failure(std::string(name) + " needs a path");
  std::string path(args.string(*path_node));
  if (!host_context().chosen_paths.allowed(path)) return CallOutput::failure(kPathNotChosen);
  if (name == "file_write") {
    auto written = write_text_file(path, body);
    return written.ok() ? CallOutput::result("null") : CallOutput::failure(written.error().message);
  }
  auto text = read_text_file(path);
  if (!text.ok()) return CallOutput::failure(text.error().message);
  std::string size = std::to_string(text.value().size());
  if (text.value().size() < DocumentStore::kHeldTextMinBytes) {
    CallOutput out = CallOutput::result("{\"size\":" + size + "}");
    out.body = std::move(text.value());
    return out;
  }
  auto held = std::make_shared<const std::string>(std::move(text.value()));
  auto text_id = host_context().documents.add_text(held);
  CallOutput out = CallOutput::result("{\"size\":" + size + ",\"textId\":" + std::to_string(text_id) + "}");
  out.body = *held;
  return out;
}

}  // namespace

bool is_host_call(std::string_view name) {
  return name == "jq_run" || name == "jq_close" || name == "file_read" || name == "file_write" ||
         name == "export_save";
}

CallOutput finish_host_call(std::string_view name, CallOutput out) {
  if (name != "export_save" || !out.ok) return out;
  auto answer = parse_json(out.json);
  std::string suggested = "export.txt";
  if (answer.ok()) {
    const Document& d = answer.value();
    if (auto file = d.find(0, "fileName"); file && d.kind(*file) == Kind::String && !d.string(*file).empty())
      suggested = std::string(d.string(*file));
  }
  auto path = run_export_save_dialog(suggested);
  if (!path) return CallOutput::result("{\"path\":null}");
  auto written = write_text_file(*path, out.body);
  if (!written.ok()) return CallOutput::failure(written.error().message);
  return CallOutput::result("{\"path\":" + json_string(*path) + "}");
}

CallOutput run_host_call(std::string_view name, std::string_view args_json, std::string_view body) {
  if (name == "jq_close") {
    jq_client().close();
    return CallOutput::result("null");
  }
  auto args = parse_json(args_json.empty() ? std::string_view("{}") : args_json);
  if (!args.ok() || args.value().kind(0) != Kind::Object) return CallOutput::failure("Call arguments must be a JSON object");
  const Document& d = args.value();
  // A text the host already holds stands in for the body, as for core calls.
  std::shared_ptr<const std::string> held;
  if (!resolve_body(d, body, held, host_context().documents)) return CallOutput::failure(kUnknownText);
  if (name == "file_read" || name == "file_write") return file_call(name, d, body);
  if (name == "export_save") return call("export_document", args_json, body, host_context().documents);
  auto id = d.find(0, "id");
  auto filter = d.find(0, "filter");
  if (!id || d.kind(*id) != Kind::Number || !filter || d.kind(*filter) != Kind::String)
    return CallOutput::failure("jq_run needs a numeric id and a filter");
  JqAnswer answer = jq_client().run(static_cast<std::uint64_t>(d.number(*id)), body, d.string(*filter));
  return CallOutput::result(std::string("{\"superseded\":") + (answer.superseded ? "true" : "false") +
                            ",\"result\":" + optional_text(answer.result) + ",\"error\":" + optional_text(answer.error) + "}");
}

}  // namespace quillon::host
