// `jwt`: decodes a JSON Web Token given as an argument or on standard input
// and prints its header, payload, signature and time claims. It never verifies
// the signature. Reading the token from standard input ("-") keeps it out of
// the process list, where other users of the machine could see it.
#include <charconv>
#include <cmath>
#include <string>

#include "cli/command.h"
#include "cli/io.h"
#include "core/api/call_table.h"
#include "core/api/document_store.h"
#include "core/tools/jwt/jwt_decode.h"

namespace quillon::cli {

namespace {

constexpr const char* kUsage = "jwt [--now SECONDS] [--json] [TOKEN|-]";

std::string readable(const DecodedJwt& token) {
  std::string out = "Header\n" + token.header_text + "\n\nPayload\n" + token.payload_text +
                    "\n\nSignature (raw)\n" + token.signature + "\n";
  if (!token.claims.empty()) {
    out += "\nClaims\n";
    for (const auto& claim : token.claims) out += claim.name + "  " + claim_chip_text(claim) + "\n";
  }
  return out;
}

int run_jwt(const std::vector<std::string>& args) {
  auto parsed = parse_args(args, {"now"}, {"json"});
  if (!parsed) return write_usage_error(kUsage, "quillon-cli jwt: unknown option or missing value");
  if (parsed->positionals.size() > 1) return write_usage_error(kUsage, "quillon-cli jwt: give one token");

  std::int64_t now = current_unix_seconds();
  if (auto given = parsed->option("now")) {
    double seconds = 0;
    auto [end, error] = std::from_chars(given->data(), given->data() + given->size(), seconds);
    if (error != std::errc() || end != given->data() + given->size() || !std::isfinite(seconds) ||
        std::fabs(seconds) > 9e15)
      return write_usage_error(kUsage, "quillon-cli jwt: --now takes seconds since 1970-01-01T00:00:00Z");
    now = static_cast<std::int64_t>(std::floor(seconds));
  }

  std::string text;
  if (parsed->positionals.empty() || parsed->positionals[0] == "-") {
    auto input = read_input("-");
    if (!input.ok()) {
      write_error(input.error().message);
      return 1;
    }
    text = std::move(input.value());
  } else {
    text = parsed->positionals[0];
  }
  if (!jwt_text_fits(text)) {
    write_error(kJwtTooLargeMessage);
    return 1;
  }

  auto decoded = decode_jwt(text, now);
  const bool has_token = decoded.ok() && decoded.value().has_value();
  if (parsed->flag("json")) {
    // The same answer the desktop screen gets.
    DocumentStore documents;
    CallOutput out = call("decode_jwt", "{\"now\":" + std::to_string(now) + "}", text, documents);
    if (!out.ok) {
      write_error(out.error);
      return 1;
    }
    write_json_result(out.json);
    return has_token ? 0 : 1;
  }
  if (!decoded.ok()) {
    write_error(decoded.error().message);
    return 1;
  }
  if (!has_token) {
    write_error("No token given: expected header.payload.signature");
    return 1;
  }
  write_output(readable(*decoded.value()));
  return 0;
}

}  // namespace

void register_jwt_commands(std::vector<Command>& commands) {
  commands.push_back({"jwt", kUsage,
                      "Decode a JSON Web Token (never verified); - or no TOKEN reads standard input", run_jwt});
}

}  // namespace quillon::cli
