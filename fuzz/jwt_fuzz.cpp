// The JWT decoder on arbitrary token text, and the claim readers on arbitrary
// claim strings. Nothing may crash; a decoded token always has object parts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/tools/codec/base64.h"
#include "core/tools/jwt/claim_time.h"
#include "core/tools/jwt/jwt_decode.h"

using namespace quillon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto decoded = decode_jwt(text, 1700000000);
  if (decoded.ok() && decoded.value()) {
    const DecodedJwt& jwt = *decoded.value();
    if (jwt.header.kind(jwt.header.root()) != Kind::Object) std::abort();
    if (jwt.payload.kind(jwt.payload.root()) != Kind::Object) std::abort();
    if (jwt.claims.size() > 3) std::abort();
  }
  // The same bytes as the parts of a token, so that the JSON and the claims
  // are reached far more often than through random Base64.
  std::string encoded = base64_encode(text);
  auto as_payload = decode_jwt("eyJhIjoxfQ." + encoded + ".x", 1700000000);
  (void)as_payload;
  if (auto seconds = read_time_number(text)) (void)utc_text(*seconds);
  return 0;
}
