// The JWT decoder's call: decodes the token text (the body, or a "token"
// argument) against the current time, or against "now" (seconds since the
// epoch) when the caller gives one. Decoding failures are part of the answer,
// not call failures: the screen shows them under the field. The one call
// failure is a token over the field's size limit, which the screen refuses.
#include <cmath>
#include <string>

#include "core/api/registry.h"
#include "core/document/json_builder.h"
#include "core/tools/jwt/jwt_decode.h"

namespace quillon {

namespace {

void append_decoded(JsonBuilder& b, const DecodedJwt& token) {
  b.begin_object()
      .field("header", token.header_text)
      .field("payload", token.payload_text)
      .field("signature", token.signature)
      .key("claims")
      .begin_array();
  for (const ClaimAnnotation& claim : token.claims) {
    b.begin_object()
        .field("name", claim.name)
        .field("seconds", claim.seconds)
        .field("utc", claim.utc_text)
        .field("inCalendar", claim.in_calendar)
        .field("status", claim_status_name(claim.status))
        .field("text", claim_chip_text(claim))
        .end();
  }
  b.end().end();
}

CallOutput decode_jwt_call(const CallInput& in) {
  std::string_view text = in.args.string("token").value_or(in.body);
  if (!jwt_text_fits(text)) return CallOutput::failure(std::string(kJwtTooLargeMessage));
  std::int64_t now = current_unix_seconds();
  if (auto given = in.args.number("now")) {
    if (!std::isfinite(*given) || std::fabs(*given) > 9e15)
      return CallOutput::failure("\"now\" must be a time in seconds since 1970-01-01T00:00:00Z");
    now = static_cast<std::int64_t>(std::floor(*given));
  }
  auto decoded = decode_jwt(text, now);
  JsonBuilder b;
  b.begin_object();
  if (!decoded.ok()) b.field("error", decoded.error().message).field("token", nullptr);
  else if (!decoded.value()) b.field("error", nullptr).field("token", nullptr);
  else append_decoded(b.field("error", nullptr).key("token"), *decoded.value());
  return CallOutput::result(b.end().take());
}

}  // namespace

void register_jwt_calls(std::vector<CallEntry>& table) {
  table.insert(table.end(), {
      {"decode_jwt", Lane::Pool, {{"token", ArgType::String, kOptional}, {"now", ArgType::Number, kOptional}}, decode_jwt_call, "Decodes a JSON Web Token (body or \"token\"; optional \"now\" in seconds); never verifies it"},
  });
}

}  // namespace quillon
