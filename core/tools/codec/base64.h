#pragma once
// Base64 (RFC 4648) as the encoder/decoder and the JWT decoder need it.

#include <optional>
#include <string>
#include <string_view>

namespace quillon {

// Standard alphabet with "=" padding.
std::string base64_encode(std::string_view bytes);

// Forgiving decoding: ASCII white space (tab, LF, FF, CR, space) is ignored,
// padding is optional, one or two trailing "=" are padding, leftover bits are
// dropped. nullopt when a character is outside the alphabet or the length
// (white space and padding not counted) leaves a remainder of 1 by 4.
std::optional<std::string> base64_decode(std::string_view text);

// URL-safe form: "-" read as "+", "_" as "/", "=" appended up to a multiple of
// four characters, then base64_decode. Both alphabets are therefore accepted.
std::optional<std::string> base64url_decode(std::string_view text);

}  // namespace quillon
