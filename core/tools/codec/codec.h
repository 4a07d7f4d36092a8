#pragma once
// The encoder/decoder: nine schemes that turn a decoded text into an encoded
// one and back. Texts are sequences of UTF-16 code units, as on the screen: a
// character outside the Basic Multilingual Plane is two units in every scheme
// that works unit by unit. Empty input always gives empty output.
//
// A failed conversion answers the line the screen shows in place of the
// result: "Error encoding: ..." or "Error decoding: ...".

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/common/result.h"

namespace quillon {

enum class Scheme : std::uint8_t { Base64, Url, Ascii, Unicode, Binary, Hex, Base64Url, Rot13, Morse };

struct SchemeInfo {
  Scheme scheme;
  std::string_view id;     // "base64", "url", ...
  std::string_view label;  // "Base64", "URL", ...
};

// The nine schemes in menu order; base64 first (the initial scheme).
const std::array<SchemeInfo, 9>& codec_schemes();
std::optional<Scheme> find_scheme(std::string_view id);
const SchemeInfo& scheme_info(Scheme scheme);

Result<std::u16string> encode_units(Scheme scheme, std::u16string_view decoded);
Result<std::u16string> decode_units(Scheme scheme, std::u16string_view encoded);

// The same on WTF-8 text (lone surrogates survive both ways; bytes that are
// not UTF-8 are read as U+FFFD).
Result<std::string> encode_text(Scheme scheme, std::string_view decoded);
Result<std::string> decode_text(Scheme scheme, std::string_view encoded);

}  // namespace quillon
