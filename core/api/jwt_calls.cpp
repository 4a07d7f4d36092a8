// The JWT decoder's call: decodes the token text (the body, or a "token"
// argument) against the current time, or against "now" (seconds since the
// epoch) when the caller gives one. Decoding failures are part of the answer,
// not call failures: the screen shows them under the field. The one call
// failure is a token over the field's size limit, which the screen refuses.
#include <cmath>
#include <string>

#include "core/api/registry.h"
#include "core/document/write.h"
#include "core/tools/jwt/jwt_decode.h"

namespace quillon {

namespace {

std::string decoded_json(const DecodedJwt& token) {
  std::string out = "{\"header\":";
  append_json_string(out, token.header_text);
  out += ",\"payload\":";
  append_json_string(out, token.payload_text);
  out += ",\"signature\":";
  append_json_string(out, token.signature);
  out += ",\"claims\":[";
  for (std::size_t i = 0; i < token.claims.size(); ++i) {
    const ClaimAnnotation& claim = token.claims[i];
    if (i) out += ',';
    out += "{\"name\":";
    append_json_string(out, claim.name);
    out += ",\"seconds\":";
    append_number_text(out, claim.seconds);
    out += ",\"utc\":";
    append_json_string(out, claim.utc_text);
    out += ",\"inCalendar\":";
    out += claim.in_calendar ? "true" : "false";
    out += ",\"status\":";
    append_json_string(out, claim_status_name(claim.status));
    out += ",\"text\":";
    append_json_string(out, claim_chip_text(claim));
    out += '}';
  }
  out += "]}";
  return out;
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
  if (!decoded.ok()) {
    std::string out = "{\"error\":";
    append_json_string(out, decoded.error().message);
    out += ",\"token\":null}";
    return CallOutput::result(std::move(out));
  }
  if (!decoded.value()) return CallOutput::result("{\"error\":null,\"token\":null}");
  return CallOutput::result("{\"error\":null,\"token\":" + decoded_json(*decoded.value()) + "}");
}

}  // namespace

void register_jwt_calls(std::vector<CallEntry>& table) {
  table.insert(table.end(), {
      {"decode_jwt", Lane::Pool, {{"token", ArgType::String, kOptional}, {"now", ArgType::Number, kOptional}}, decode_jwt_call, "Decodes a JSON Web Token (body or \"token\"; optional \"now\" in seconds); never verifies it"},
  });
}

}  // namespace quillon
