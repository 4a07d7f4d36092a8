// Every decoder of the encoder/decoder on arbitrary bytes, and for the schemes
// that promise it, decoding an encoding must give the text back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/tools/codec/codec.h"
#include "core/tools/codec/utf16_units.h"

using namespace quillon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::u16string units = to_utf16_units(bytes);
  if (from_utf16_units(units) != from_utf16_units(to_utf16_units(from_utf16_units(units)))) std::abort();
  for (const auto& info : codec_schemes()) {
    auto decoded = decode_units(info.scheme, units);
    auto encoded = encode_units(info.scheme, units);
    if (!decoded.ok() && decoded.error().message.rfind("Error decoding: ", 0) != 0) std::abort();
    if (!encoded.ok()) {
      if (encoded.error().message.rfind("Error encoding: ", 0) != 0) std::abort();
      continue;
    }
    if (info.scheme == Scheme::Morse) continue;
    auto back = decode_units(info.scheme, encoded.value());
    if (!back.ok() || back.value() != units) std::abort();
  }
  (void)decode_text(Scheme::Url, bytes);
  return 0;
}
