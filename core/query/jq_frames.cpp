/*
 * Reads and writes length-prefixed frames on a socket or pipe, and builds jq requests and answers
 * from them. A request is three frames (header, filter, JSON text); an answer is a header,
 * followed by one result frame only when its error is null. Writers loop until every byte is out
 * and retry on EINTR. Readers check each claimed length against a cap before reading, and grow the
 * buffer only as bytes arrive. Both sides must keep the frames in this order, since only the
 * headers mark where a message begins.
 */
#include "core/query/jq_frames.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>

#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include "core/document/parse.h"
#include "core/document/write.h"

namespace quillon {

namespace {

using Header = std::array<unsigned char, 8>;

Header length_header(std::uint64_t size) {
  Header header;
  // Little-endian: byte i holds bits 8i to 8i+7, so 300 is written as 2C 01 00 00 00 00 00 00.
  for (int i = 0; i < 8; ++i) header[i] = static_cast<unsigned char>(size >> (8 * i));
  return header;
}

bool write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    // send() with MSG_NOSIGNAL on sockets; plain write() when the descriptor is a pipe.
    ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    // On a pipe, send() fails with ENOTSOCK and the same bytes go through write() instead;
    // MSG_NOSIGNAL keeps a closed socket from raising SIGPIPE.
    if (n < 0 && errno == ENOTSOCK) n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool read_all(int fd, char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::read(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    // Zero means the stream ended before all bytes came, which fails just like a read error.
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// The next frame's length; nullopt at end of stream or on a read error.
std::optional<std::uint64_t> read_length(int fd) {
  Header header;
  if (!read_all(fd, reinterpret_cast<char*>(header.data()), header.size())) return std::nullopt;
  std::uint64_t size = 0;
  for (int i = 0; i < 8; ++i) size |= static_cast<std::uint64_t>(header[i]) << (8 * i);
  return size;
}

// Grows with what really arrives, in steps of at most 16 MB: a length a peer
// claims is never allocated before its bytes come.
std::optional<std::string> read_payload(int fd, std::uint64_t size) {
  constexpr std::size_t kStep = std::size_t{16} << 20;
  std::string payload;
  while (payload.size() < size) {
    const std::size_t done = payload.size();
    // A 40 MB frame is read in steps of 16, 16 and 8 MB; a peer that stops early costs at most one
    // 16 MB step beyond what it sent.
    const std::size_t step = std::min<std::size_t>(kStep, static_cast<std::size_t>(size) - done);
    payload.resize(done + step);
    if (!read_all(fd, payload.data() + done, step)) return std::nullopt;
  }
  return payload;
}

// A whole number that a double holds exactly (ids are counted from the clock).
std::optional<std::uint64_t> id_in(const Document& doc) {
  auto node = doc.find(doc.root(), "id");
  if (!node || doc.kind(*node) != Kind::Number) return std::nullopt;
  const double id = doc.number(*node);
  // 2^53 is the largest bound up to which every whole number is exact in a double; the negated
  // test also rejects NaN.
  if (!(id >= 0 && id <= 9007199254740992.0) || std::floor(id) != id) return std::nullopt;
  return static_cast<std::uint64_t>(id);
}

std::optional<Document> header_object(std::string_view text) {
  auto parsed = parse_json(text);
  if (!parsed.ok() || parsed.value().kind(parsed.value().root()) != Kind::Object) return std::nullopt;
  return std::move(parsed).value();
}

}  // namespace

bool write_jq_frame(int fd, std::string_view payload) {
  Header header = length_header(payload.size());
  return write_all(fd, reinterpret_cast<const char*>(header.data()), header.size()) &&
         write_all(fd, payload.data(), payload.size());
}

std::optional<std::string> read_jq_frame(int fd, std::size_t max_size) {
  auto size = read_length(fd);
  // Both the caller's cap and the overall 2 GB cap apply.
  if (!size || *size > max_size || *size > kMaxJqFrame) return std::nullopt;
  return read_payload(fd, *size);
}

bool write_jq_request(int fd, std::uint64_t id, std::string_view filter, std::string_view json) {
  return write_jq_frame(fd, "{\"id\":" + std::to_string(id) + "}") && write_jq_frame(fd, filter) &&
         write_jq_frame(fd, json);
}

std::optional<JqRequest> read_jq_request(int fd) {
  auto header = read_jq_frame(fd, kMaxJqHeader);
  if (!header) return std::nullopt;
  JqRequest request;
  // All three frames are read before the header is judged, so a bad header still leaves the stream
  // in step and the request can be answered with `problem`.
  auto filter = read_jq_frame(fd);
  if (!filter) return std::nullopt;
  auto json = read_jq_frame(fd);
  if (!json) return std::nullopt;
  request.filter = std::move(*filter);
  request.json = std::move(*json);
  auto object = header_object(*header);
  if (!object) {
    // The id stays 0, so the answer goes out under id 0.
    request.problem = "The jq request is not a JSON object";
  } else if (auto id = id_in(*object)) {
    request.id = *id;
  } else {
    request.problem = "The jq request needs a whole-number id";
  }
  return request;
}

bool write_jq_answer(int fd, std::uint64_t id, const std::string* result, const std::string* error) {
  std::string header = "{\"id\":" + std::to_string(id) + ",\"error\":";
  if (error) append_json_string(header, *error);
  else header += "null";
  header += '}';
  if (!write_jq_frame(fd, header)) return false;
  // An error answer sends no result frame; a null `result` sends an empty frame.
  return error || write_jq_frame(fd, result ? std::string_view(*result) : std::string_view());
}

JqReplyRead read_jq_answer(int fd, std::size_t result_cap) {
  JqReplyRead read;
  auto header = read_jq_frame(fd, kMaxJqHeader);
  if (!header) return read;
  // From here on, a missing reply means the header came but is not an answer; Ended stays only for
  // a missing header.
  read.failure = JqReadFailure::Unreadable;
  auto object = header_object(*header);
  if (!object) return read;
  auto id = id_in(*object);
  auto error = object->find(object->root(), "error");
  if (!id || !error) return read;
  JqReply reply;
  reply.id = *id;
  if (object->kind(*error) == Kind::String) {
    reply.error = std::string(object->string(*error));
  } else if (object->kind(*error) == Kind::Null) {
    // The length is read on its own so that an over-cap result is reported as OverCap without any
    // of its bytes being read.
    auto size = read_length(fd);
    if (!size) {
      read.failure = JqReadFailure::Ended;
      return read;
    }
    if (*size > result_cap || *size > kMaxJqFrame) {
      read.failure = JqReadFailure::OverCap;
      return read;
    }
    reply.result = read_payload(fd, *size);
    if (!reply.result) {
      read.failure = JqReadFailure::Ended;
      return read;
    }
  } else {
    // An "error" that is neither a string nor null leaves the failure as Unreadable.
    return read;
  }
  read.reply = std::move(reply);
  return read;
}

}  // namespace quillon
