#include "host/scheme/app_scheme.h"

#include <libsoup/soup.h>

#include <string>

#include "core/api/call_table.h"
#include "core/common/memory.h"
#include "host/common/host_context.h"
#include "host/scheme/host_calls.h"
#include "host/scheme/scheme_rules.h"

namespace quillon::host {

namespace {

// Every response, including error text, carries the same headers from response_headers for its
// content type; the response object holds its own reference to the stream.
void finish_with(WebKitURISchemeRequest* request, int status, const std::string& content_type, GBytes* bytes) {
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(status), nullptr);
  webkit_uri_scheme_response_set_content_type(response, content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const ResponseHeader& header : response_headers(content_type))
    soup_message_headers_replace(headers, header.name, header.value.c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

void finish_text(WebKitURISchemeRequest* request, int status, const char* text) {
  GBytes* bytes = g_bytes_new(text, std::char_traits<char>::length(text));
  finish_with(request, status, "text/plain; charset=utf-8", bytes);
  g_bytes_unref(bytes);
}

// A path that resolve_web_file rejects answers 403; a resolved file that cannot be read answers
// 404.
void serve_file(WebKitURISchemeRequest* request, const std::string& path) {
  auto file = resolve_web_file(host_context().web_root, path);
  if (!file) return finish_text(request, 403, "Forbidden");
  gchar* contents = nullptr;
  gsize length = 0;
  if (!g_file_get_contents(file->c_str(), &contents, &length, nullptr))
    return finish_text(request, 404, "Not found");
  GBytes* bytes = g_bytes_new_take(contents, length);
  finish_with(request, 200, media_type_for(*file), bytes);
  g_bytes_unref(bytes);
}

// Core answers always use status 200; success or failure is carried inside the framed body.
void finish_core(WebKitURISchemeRequest* request, const CallOutput& out) {
  CoreResponse response = frame_core_response(out.ok, out.json, out.body, out.error);
  GBytes* bytes = g_bytes_new(response.data.data(), response.data.size());
  finish_with(request, 200, response.content_type, bytes);
  g_bytes_unref(bytes);
}

// One core call in flight: read its body and run it on a worker, answer on the main thread.
struct CoreJob {
  WebKitURISchemeRequest* request;
  GInputStream* body;
  const CallEntry* core;  // the call: a core call, or
  const HostCall* host;   // one the host serves itself
  CallOutput out;
};

std::string read_all(GInputStream* stream) {
  std::string data;
  if (!stream) return data;
  // The loop ends at end of stream or on a read error, so a failed read yields whatever was read
  // before it.
  char buffer[1 << 16];
  for (;;) {
    gssize n = g_input_stream_read(stream, buffer, sizeof buffer, nullptr, nullptr);
    if (n <= 0) break;
    data.append(buffer, static_cast<std::size_t>(n));
  }
  return data;
}

// Memory the core keeps for the next large parse goes back to the system once
// the window has had no core work for a while.
constexpr guint kIdleReleaseSeconds = 30;
guint idle_release = 0;

gboolean release_when_idle(gpointer) {
  idle_release = 0;
  release_kept_pages();
  return G_SOURCE_REMOVE;
}

gboolean finish_core_job(gpointer data) {
  auto* job = static_cast<CoreJob*>(data);
  if (idle_release) g_source_remove(idle_release);
  // Each finished job restarts the countdown, so kept memory is released only after 30 seconds
  // with no core job finishing. idle_release is touched only in main-loop callbacks.
  idle_release = g_timeout_add_seconds(kIdleReleaseSeconds, release_when_idle, nullptr);
  if (job->host) job->out = finish_host_call(*job->host, std::move(job->out));
  finish_core(job->request, job->out);
  g_object_unref(job->request);
  if (job->body) g_object_unref(job->body);
  delete job;
  return G_SOURCE_REMOVE;
}

// Runs on a pool thread. A host call does its worker part here and its finishing part on the main
// loop in finish_core_job; the job then passes to that callback, which frees it.
void run_core_job(gpointer data, gpointer) {
  auto* job = static_cast<CoreJob*>(data);
  std::string raw = read_all(job->body);
  CoreRequest parts = split_core_request(raw);
  job->out = job->host ? run_host_call(*job->host, parts.args_json, parts.body)
                       : run_call(*job->core, parts.args_json, parts.body, host_context().documents);
  g_idle_add(finish_core_job, job);
}

// The pools are created once on first use. The core pool has at least two threads, for example
// eight on an eight-processor machine, and the parse lane has exactly one.
GThreadPool* lane_for(Lane lane) {
  // Parses run one after another so answers come back in request order.
  static GThreadPool* parse_lane = g_thread_pool_new(run_core_job, nullptr, 1, TRUE, nullptr);
  static GThreadPool* pool =
      g_thread_pool_new(run_core_job, nullptr, static_cast<gint>(std::max(2u, g_get_num_processors())), FALSE, nullptr);
  // A jq request waits for its worker process, a file for the disk: keep those waits off the core pool.
  static GThreadPool* waiting = g_thread_pool_new(run_core_job, nullptr, 4, FALSE, nullptr);
  switch (lane) {
    case Lane::Parse: return parse_lane;
    case Lane::Waiting: return waiting;
    case Lane::Pool: break;
  }
  return pool;
}

void on_app_request(WebKitURISchemeRequest* request, gpointer) {
  const char* uri_host = nullptr;
  GUri* uri = g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_ENCODED, nullptr);
  if (uri) uri_host = g_uri_get_host(uri);
  // Any other host, or an address that does not parse, answers 404 before the method is looked at.
  bool right_host = uri_host && std::string(uri_host) == "quillon";
  std::string path = uri ? g_uri_get_path(uri) : "";
  if (uri) g_uri_unref(uri);
  if (!right_host) return finish_text(request, 404, "Not found");

  const char* method = webkit_uri_scheme_request_get_http_method(request);
  if (auto name = core_call_name(path)) {
    // Call paths accept only POST; a name found neither among core calls nor among host calls
    // still answers in the framed core format.
    if (!method || std::string(method) != "POST") return finish_text(request, 405, "Core calls use POST");
    const CallEntry* core = find_call(*name);
    const HostCall* host = core ? nullptr : find_host_call(*name);
    if (!core && !host) return finish_core(request, CallOutput::failure("Unknown core call: " + *name));
    // The extra reference on the request keeps it alive until finish_core_job releases it.
    auto* job = new CoreJob{WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request)),
                            webkit_uri_scheme_request_get_http_body(request), core, host, {}};
    g_thread_pool_push(lane_for(host ? host->entry.lane : core->lane), job, nullptr);
    return;
  }
  // A request that reports no method is treated like GET.
  if (method && std::string(method) != "GET") return finish_text(request, 405, "Method not allowed");
  serve_file(request, path);
}

}  // namespace

void register_app_scheme(WebKitWebContext* context) {
  webkit_web_context_register_uri_scheme(context, "app", on_app_request, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "app");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "app");
}

}  // namespace quillon::host
