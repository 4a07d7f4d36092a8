#pragma once
// Frames between the jq worker and its client: an 8-byte little-endian length,
// then that many bytes of one JSON message.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quillon {

inline constexpr std::size_t kMaxJqFrame = std::size_t{1} << 31;

// False when the peer has gone (or the descriptor failed). Never raises SIGPIPE.
bool write_jq_frame(int fd, std::string_view payload);
// nullopt at end of stream, on a read error or on a frame over kMaxJqFrame.
std::optional<std::string> read_jq_frame(int fd);

}  // namespace quillon
