#pragma once
// The messages between the jq worker and its client. Everything travels in
// frames: an 8-byte little-endian length, then that many bytes. A message is a
// frame holding a small JSON header, then frames of raw bytes (a document's
// text and a result go as they are, never escaped inside JSON: escaping and
// reading back 100 MB twice cost as much as running the filter):
//   greeting, worker → client, once: {"type":"ready"} or
//                                     {"type":"error","error":"Failed to initialize jq: …"}
//   request, client → worker:        {"id":N}, then the filter, then the JSON text
//   answer, worker → client:         {"id":N,"error":null}, then the result; or
//                                    {"id":N,"error":"<message>"} alone
// Readers trust no length: a frame over its cap ends the stream.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillon {

inline constexpr std::size_t kMaxJqFrame = std::size_t{1} << 31;
// Headers and greetings are small; a longer one is not ours.
inline constexpr std::size_t kMaxJqHeader = std::size_t{64} << 10;

// False when the peer has gone (or the descriptor failed). Never raises SIGPIPE.
bool write_jq_frame(int fd, std::string_view payload);
// nullopt at end of stream, on a read error or on a frame over `max_size`.
std::optional<std::string> read_jq_frame(int fd, std::size_t max_size = kMaxJqFrame);

struct JqRequest {
  std::uint64_t id = 0;
  std::string filter;
  std::string json;
  // Set when the frames came but the header cannot be read; the request is
  // then answered with it (under `id` 0 when even the id is missing).
  std::string problem;
};

bool write_jq_request(int fd, std::uint64_t id, std::string_view filter, std::string_view json);
// nullopt when the stream ended or broke.
std::optional<JqRequest> read_jq_request(int fd);

// `result` or `error`: exactly one is given.
bool write_jq_answer(int fd, std::uint64_t id, const std::string* result, const std::string* error);

struct JqReply {
  std::uint64_t id = 0;
  std::optional<std::string> result;
  std::optional<std::string> error;
};

enum class JqReadFailure { Ended, Unreadable, OverCap };

struct JqReplyRead {
  std::optional<JqReply> reply;
  JqReadFailure failure = JqReadFailure::Ended;  // why there is none
};

// The answer, or why it could not be read: the stream ended or broke, the
// header is not an answer, or the result is over `result_cap` bytes (its
// bytes are not read: the stream is then out of step and must be dropped).
JqReplyRead read_jq_answer(int fd, std::size_t result_cap);

}  // namespace quillon
