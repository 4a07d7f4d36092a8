#pragma once
// Decoding of a JSON Web Token in compact serialisation (header.payload.signature).
// Decode only: the signature is never verified, no key is asked for, and
// nothing is kept after the call.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/result.h"
#include "core/document/document.h"

namespace quillon {

// The token field takes at most this many UTF-16 code units; a longer paste is
// refused with kJwtTooLargeMessage.
inline constexpr std::size_t kJwtMaxTextUnits = 32768;
inline constexpr std::string_view kJwtTooLargeMessage = "Token is too large. Max paste size is 32 KB.";
bool jwt_text_fits(std::string_view text);

enum class ClaimStatus { None, Ok, NotYetValid, Expired };

// A time claim (iat, nbf, exp) with a usable time value.
struct ClaimAnnotation {
  std::string name;
  double seconds = 0;
  bool in_calendar = true;  // false: too far from the epoch to be a date
  std::string utc_text;     // ISO 8601 UTC, or a note that the time is out of range
  ClaimStatus status = ClaimStatus::None;
};

// What the claim chip shows: the UTC text, then " · expired" or
// " · not yet valid" when that is the status.
std::string claim_chip_text(const ClaimAnnotation& claim);
std::string_view claim_status_name(ClaimStatus status);  // "none", "ok", "not-yet-valid", "expired"

struct DecodedJwt {
  Document header;
  Document payload;
  std::string header_text;   // pretty JSON, two-space indentation
  std::string payload_text;
  std::string signature;     // the third segment, unchanged and never examined
  std::vector<ClaimAnnotation> claims;  // in the order iat, nbf, exp
};

// Decodes the token text. Ok with nullopt when the text is blank (no token and
// no error); an error carries the message the screen shows under the field.
// `now_seconds` is the current time in whole seconds since the epoch, against
// which nbf and exp are judged.
Result<std::optional<DecodedJwt>> decode_jwt(std::string_view text, std::int64_t now_seconds);

// The current time in whole seconds since 1970-01-01T00:00:00Z.
std::int64_t current_unix_seconds();

}  // namespace quillon
