#include "core/query/jq_worker.h"

#include <cmath>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "core/document/parse.h"
#include "core/document/write.h"
#include "core/query/jq_containment.h"
#include "core/query/jq_frames.h"
#include "core/query/jq_run.h"

namespace quillon {

namespace {

constexpr std::string_view kInitFailure = "Failed to initialize jq: ";

std::string answer(double id, const std::string* result, const std::string* error) {
  std::string out = "{\"id\":";
  append_number_text(out, id);
  out += ",\"result\":";
  if (result) append_json_string(out, *result);
  else out += "null";
  out += ",\"error\":";
  if (error) append_json_string(out, *error);
  else out += "null";
  out += '}';
  return out;
}

std::string error_answer(double id, const std::string& message) { return answer(id, nullptr, &message); }

}  // namespace

int run_jq_worker(int in_fd, int out_fd) {
  // A client that goes away must end us through a failed write, not a signal
  // that might be handled elsewhere.
  std::signal(SIGPIPE, SIG_IGN);
  prepare_jq_child_process();
  if (int adjust = ::open("/proc/self/oom_score_adj", O_WRONLY | O_CLOEXEC); adjust >= 0) {
    (void)!::write(adjust, "1000", 4);
    ::close(adjust);
  }
  if (out_fd == STDOUT_FILENO) {
    int channel = ::fcntl(out_fd, F_DUPFD_CLOEXEC, 3);
    if (channel < 0) return 1;
    std::fflush(stdout);
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
    if (in_fd == out_fd) in_fd = channel;
    out_fd = channel;
  }
  return serve_jq_requests(in_fd, out_fd);
}

int serve_jq_requests(int in_fd, int out_fd) {
  std::optional<std::string> engine_failure;  // the cause
  if (auto engine = check_jq_engine(); !engine.ok()) {
    std::string_view message = engine.error().message;
    if (message.starts_with(kInitFailure)) message.remove_prefix(kInitFailure.size());
    engine_failure = std::string(message);
  }
  std::string hello = "{\"type\":\"ready\"}";
  if (engine_failure) {
    hello = "{\"type\":\"error\",\"error\":";
    append_json_string(hello, std::string(kInitFailure) + *engine_failure);
    hello += '}';
  }
  if (!write_jq_frame(out_fd, hello)) return 1;

  for (;;) {
    std::optional<std::string> frame = read_jq_frame(in_fd);
    if (!frame) return 0;
    double id = 0;
    std::string reply;
    {
      auto request = parse_json(*frame);
      frame.reset();
      if (!request.ok() || request.value().kind(request.value().root()) != Kind::Object) {
        reply = error_answer(0, "The jq request is not a JSON object");
      } else {
        const Document& doc = request.value();
        auto id_node = doc.find(doc.root(), "id");
        auto json_node = doc.find(doc.root(), "json");
        auto filter_node = doc.find(doc.root(), "filter");
        if (id_node && doc.kind(*id_node) == Kind::Number) id = doc.number(*id_node);
        if (!id_node || doc.kind(*id_node) != Kind::Number || !json_node || doc.kind(*json_node) != Kind::String ||
            !filter_node || doc.kind(*filter_node) != Kind::String) {
          reply = error_answer(id, "The jq request needs a numeric id and the json and filter texts");
        } else if (engine_failure) {
          reply = error_answer(id, "jq engine failed to load: " + *engine_failure);
        } else {
          auto result = run_jq(doc.string(*json_node), doc.string(*filter_node));
          reply = result.ok() ? answer(id, &result.value(), nullptr) : error_answer(id, result.error().message);
        }
      }
    }
    if (!write_jq_frame(out_fd, reply)) return 1;
  }
}

}  // namespace quillon
