/*
 * Decodes a JWT for display. decode_jwt trims the text, drops a Bearer prefix and splits the rest
 * into exactly three non-empty dot-separated segments. It decodes the first two as Base64url JSON
 * objects, refuses values whose pretty form would carry too much indentation, and writes both as
 * indented JSON. annotate then adds an entry for each of iat, nbf and exp that holds a readable
 * time, judged against the given current second. Each failure returns one fixed message, and blank
 * input is a success with no token.
 */
#include "core/tools/jwt/jwt_decode.h"

#include <chrono>
#include <cmath>
#include <utility>

#include "core/common/text.h"
#include "core/document/parse.h"
#include "core/document/write.h"
#include "core/tools/codec/base64.h"
#include "core/tools/codec/utf16_units.h"
#include "core/tools/jwt/claim_time.h"

namespace quillon {

namespace {

using DecodeResult = Result<std::optional<DecodedJwt>>;

constexpr std::string_view kBadShape = "Invalid JWT: expected header.payload.signature";
constexpr std::string_view kBadHeader = "Invalid JWT header (not Base64URL JSON)";
constexpr std::string_view kBadPayload = "Invalid JWT payload (not Base64URL JSON)";
constexpr std::string_view kHeaderNotObject = "Invalid JWT header: expected a JSON object";
constexpr std::string_view kPayloadNotObject = "Invalid JWT payload: expected a JSON object";
constexpr std::string_view kHeaderTooDeep = "JWT header is nested too deeply to show";
constexpr std::string_view kPayloadTooDeep = "JWT payload is nested too deeply to show";

// Indentation grows with depth on every line, so a few kilobytes of nested
// brackets would make hundreds of megabytes of pretty text. No real token
// comes near this.
constexpr std::size_t kMaxIndentationBytes = 8u << 20;

DecodeResult failure(std::string_view message) { return DecodeResult::failure(std::string(message)); }

// "Bearer" in any letter case and at least one white-space character.
std::string_view without_bearer(std::string_view text) {
  constexpr std::string_view kBearer = "bearer";
  // The text must be longer than the word itself, so "Bearer" alone stays as the token.
  if (text.size() <= kBearer.size()) return text;
  for (std::size_t i = 0; i < kBearer.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kBearer[i]) return text;
  }
  std::string_view rest = text.substr(kBearer.size());
  std::string_view token = trim(rest);  // the end is already trimmed
  // The trimmed rest is shorter only when white space followed the word: "Bearer abc" gives "abc",
  // while "Bearerabc" is kept whole.
  return token.size() < rest.size() ? token : text;
}

// Base64url bytes read as UTF-8 (malformed sequences as U+FFFD, a leading
// byte-order mark dropped), then parsed as JSON.
std::optional<Document> decode_segment(std::string_view segment) {
  auto bytes = base64url_decode(segment);
  if (!bytes) return std::nullopt;
  std::string text = utf8_lossy(*bytes);
  std::string_view json = text;
  // The byte-order mark is looked for after the lossy pass, as the three UTF-8 bytes of U+FEFF.
  if (json.substr(0, 3) == "\xEF\xBB\xBF") json.remove_prefix(3);
  auto doc = parse_json(json);
  if (!doc.ok()) return std::nullopt;
  return std::move(doc).value();
}

// Bytes of indentation the pretty text would hold: two spaces per level on
// every value's line and every closing bracket's line.
std::size_t indentation_bytes(const Document& doc) {
  std::size_t total = 0;
  std::vector<std::pair<NodeId, std::size_t>> stack{{doc.root(), 0}};
  while (!stack.empty()) {
    auto [node, depth] = stack.back();
    stack.pop_back();
    // {"a":[1]} counts 0 for the root, 2 plus 2 for the array's line and its closing bracket at
    // depth 1, and 4 for the 1: 8 in all, the indentation of its pretty text.
    total += 2 * depth;
    std::uint32_t count = doc.is_container(node) ? doc.size(node) : 0;
    if (count) total += 2 * depth;
    // Stops as soon as the limit is passed, so a deeply nested value is not counted to the end.
    if (total > kMaxIndentationBytes) return total;
    for (std::uint32_t i = 0; i < count; ++i) stack.emplace_back(doc.child(node, i), depth + 1);
  }
  return total;
}

void annotate(std::vector<ClaimAnnotation>& claims, const Document& payload, std::string_view name,
              std::int64_t now) {
  auto value = payload.find(payload.root(), name);
  if (!value) return;
  auto seconds = claim_seconds(payload, *value);
  if (!seconds) return;
  ClaimAnnotation claim;
  claim.name = std::string(name);
  claim.seconds = *seconds;
  if (auto text = utc_text(*seconds)) {
    claim.utc_text = std::move(*text);
  } else {
    // Past the end of the calendar: say so rather than inventing a date.
    claim.in_calendar = false;
    claim.utc_text = "Out of range (" + number_text(*seconds) + " s)";
  }
  const auto now_value = static_cast<double>(now);
  // Only nbf and exp get a status; iat keeps the default. With now at 100, an exp of 100 is
  // already expired and an nbf of 100 is already valid.
  if (name == "nbf") claim.status = now_value < *seconds ? ClaimStatus::NotYetValid : ClaimStatus::Ok;
  else if (name == "exp") claim.status = now_value >= *seconds ? ClaimStatus::Expired : ClaimStatus::Ok;
  claims.push_back(std::move(claim));
}

}  // namespace

bool jwt_text_fits(std::string_view text) {
  // Each byte is at most one unit, so short texts need no counting.
  return text.size() <= kJwtMaxTextUnits || utf16_length(text) <= kJwtMaxTextUnits;
}

std::string_view claim_status_name(ClaimStatus status) {
  switch (status) {
    case ClaimStatus::None: return "none";
    case ClaimStatus::Ok: return "ok";
    case ClaimStatus::NotYetValid: return "not-yet-valid";
    case ClaimStatus::Expired: return "expired";
  }
  // Reached only for a value outside the enumerators.
  return "none";
}

std::string claim_chip_text(const ClaimAnnotation& claim) {
  switch (claim.status) {
    case ClaimStatus::NotYetValid: return claim.utc_text + " · not yet valid";
    case ClaimStatus::Expired: return claim.utc_text + " · expired";
    default: return claim.utc_text;
  }
}

Result<std::optional<DecodedJwt>> decode_jwt(std::string_view text, std::int64_t now_seconds) {
  std::string_view token = trim(text);
  if (token.empty()) return DecodeResult::success(std::nullopt);
  token = without_bearer(token);

  std::string_view segments[3];
  std::size_t count = 0;
  for (std::size_t start = 0;;) {
    std::size_t dot = token.find('.', start);
    std::string_view segment = token.substr(start, dot == std::string_view::npos ? dot : dot - start);
    // An empty segment fails, as in a..b or with a trailing dot, and so does a fourth segment;
    // substr with npos takes the rest of the token.
    if (segment.empty() || count == 3) return failure(kBadShape);
    segments[count++] = segment;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  // Catches tokens with one or two segments, such as h.p.
  if (count != 3) return failure(kBadShape);

  auto header = decode_segment(segments[0]);
  // Both segments are parsed before either kind is checked, so a bad payload is reported ahead of
  // a header that is not an object.
  if (!header) return failure(kBadHeader);
  auto payload = decode_segment(segments[1]);
  if (!payload) return failure(kBadPayload);
  if (header->kind(header->root()) != Kind::Object) return failure(kHeaderNotObject);
  if (payload->kind(payload->root()) != Kind::Object) return failure(kPayloadNotObject);

  // Checked before write_json, so the oversized text is never built here.
  if (indentation_bytes(*header) > kMaxIndentationBytes) return failure(kHeaderTooDeep);
  if (indentation_bytes(*payload) > kMaxIndentationBytes) return failure(kPayloadTooDeep);

  DecodedJwt decoded;
  decoded.header_text = write_json(*header, header->root(), Layout::Indented);
  decoded.payload_text = write_json(*payload, payload->root(), Layout::Indented);
  // The signature is kept as its raw Base64url text and is not decoded.
  decoded.signature = std::string(segments[2]);
  for (std::string_view name : {"iat", "nbf", "exp"}) annotate(decoded.claims, *payload, name, now_seconds);
  // Moved only after annotate, which reads the payload.
  decoded.header = std::move(*header);
  decoded.payload = std::move(*payload);
  return DecodeResult::success(std::move(decoded));
}

std::int64_t current_unix_seconds() {
  using namespace std::chrono;
  // duration_cast truncates toward zero to whole seconds.
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace quillon
