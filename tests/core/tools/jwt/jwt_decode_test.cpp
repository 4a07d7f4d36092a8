#include "core/tools/jwt/jwt_decode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/tools/codec/base64.h"

namespace quillon {
namespace {

constexpr std::int64_t kNow = 1700000000;

// A segment as a token carries it: URL-safe Base64 without padding.
std::string segment(std::string_view bytes) {
  std::string out;
  for (char c : base64_encode(bytes)) {
    if (c == '+') out += '-';
    else if (c == '/') out += '_';
    else if (c != '=') out += c;
  }
  return out;
}

std::string token(std::string_view header, std::string_view payload, std::string_view signature = "sig") {
  return segment(header) + "." + segment(payload) + "." + std::string(signature);
}

const std::string kHeader = R"({"alg":"HS256","typ":"JWT"})";

std::string error_of(std::string_view text) {
  auto result = decode_jwt(text, kNow);
  return result.ok() ? "(decoded)" : result.error().message;
}

TEST(JwtDecode, DecodesTheThreeParts) {
  const std::string text =
      "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJzdWIiOiIxMjM0NTY3ODkwIiwibmFtZSI6IkpvaG4gRG9lIiwiaWF0IjoxNTE2MjM5MDIyfQ."
      "SflKxwRJSMeKKF2QT4fwpMeJf36POk6yJV_adQssw5c";
  auto result = decode_jwt(text, kNow);
  ASSERT_TRUE(result.ok()) << result.error().message;
  ASSERT_TRUE(result.value().has_value());
  const DecodedJwt& jwt = *result.value();
  EXPECT_EQ(jwt.header_text, "{\n  \"alg\": \"HS256\",\n  \"typ\": \"JWT\"\n}");
  EXPECT_EQ(jwt.payload_text, "{\n  \"sub\": \"1234567890\",\n  \"name\": \"John Doe\",\n  \"iat\": 1516239022\n}");
  EXPECT_EQ(jwt.signature, "SflKxwRJSMeKKF2QT4fwpMeJf36POk6yJV_adQssw5c");
  ASSERT_EQ(jwt.claims.size(), 1u);
  EXPECT_EQ(jwt.claims[0].name, "iat");
  EXPECT_EQ(jwt.claims[0].utc_text, "2018-01-18T01:30:22.000Z");
  EXPECT_EQ(jwt.claims[0].status, ClaimStatus::None);
  EXPECT_EQ(claim_chip_text(jwt.claims[0]), "2018-01-18T01:30:22.000Z");
  auto alg = jwt.header.find(jwt.header.root(), "alg");
  ASSERT_TRUE(alg.has_value());
  EXPECT_EQ(jwt.header.string(*alg), "HS256");
}

TEST(JwtDecode, BlankTextIsNeitherTokenNorError) {
  for (std::string_view blank : {"", "   ", "\t\r\n", "\xC2\xA0\xE2\x80\xA8"}) {
    auto result = decode_jwt(blank, kNow);
    ASSERT_TRUE(result.ok());
    EXPECT_FALSE(result.value().has_value());
  }
}

TEST(JwtDecode, AcceptsSurroundingSpaceAndBearer) {
  const std::string jwt = token(kHeader, R"({"sub":"x"})");
  for (const std::string& text : {"  " + jwt + "\n", "Bearer " + jwt, "bEaReR\t\t" + jwt, "BEARER\xC2\xA0" + jwt,
                                  " Bearer   " + jwt + " "}) {
    auto result = decode_jwt(text, kNow);
    ASSERT_TRUE(result.ok()) << text << ": " << result.error().message;
    ASSERT_TRUE(result.value().has_value());
    EXPECT_EQ(result.value()->signature, "sig");
  }
  // Without white space after it, "Bearer" stays part of the header segment.
  EXPECT_EQ(error_of("Bearer" + jwt), "Invalid JWT header (not Base64URL JSON)");
  EXPECT_EQ(error_of("Bearer"), "Invalid JWT: expected header.payload.signature");
  EXPECT_EQ(error_of("Bearer x.y"), "Invalid JWT: expected header.payload.signature");
}

TEST(JwtDecode, ReportsTheFirstFailure) {
  const std::string h = segment(kHeader), p = segment(R"({"sub":"x"})");
  const std::string shape = "Invalid JWT: expected header.payload.signature";
  const std::string bad_header = "Invalid JWT header (not Base64URL JSON)";
  const std::string bad_payload = "Invalid JWT payload (not Base64URL JSON)";
  const std::string header_object = "Invalid JWT header: expected a JSON object";
  const std::string payload_object = "Invalid JWT payload: expected a JSON object";
  struct Case {
    std::string text;
    std::string error;
  };
  const std::vector<Case> cases = {
      {h + "." + p, shape},
      {h + "." + p + ".s.t", shape},
      {h + "." + p + ".", shape},  // empty signature
      {"." + p + ".s", shape},
      {h + "..s", shape},
      {"...", shape},
      {"abc", shape},
      {h.substr(0, 5) + "." + p + ".s", bad_header},  // remainder 1 by 4
      {"e!J9." + p + ".s", bad_header},               // outside the alphabet
      {segment("{\"a\":") + "." + p + ".s", bad_header},
      {segment("") + "x." + p + ".s", bad_header},
      {h + "." + segment("{,}") + ".s", bad_payload},
      {h + ".e" + ".s", bad_payload},
      {segment("[1]") + "." + p + ".s", header_object},
      {segment("null") + "." + p + ".s", header_object},
      {segment("[1]") + "." + segment("nope") + ".s", bad_payload},  // both decodings come first
      {segment("\"text\"") + "." + segment("[]") + ".s", header_object},
      {h + "." + segment("42") + ".s", payload_object},
  };
  for (const auto& c : cases) EXPECT_EQ(error_of(c.text), c.error) << c.text;
}

TEST(JwtDecode, SegmentsAreLenientBase64UrlAndUtf8) {
  // The standard alphabet and padding are accepted as well as the URL-safe one.
  const std::string payload = R"({"k":"??>>"})";  // Base64 holds + and / here
  std::string standard = base64_encode(payload);
  ASSERT_NE(standard.find_first_of("+/="), std::string::npos);
  auto result = decode_jwt(segment(kHeader) + "." + standard + ".s", kNow);
  ASSERT_TRUE(result.ok()) << result.error().message;
  EXPECT_EQ(result.value()->payload_text, "{\n  \"k\": \"??>>\"\n}");

  // A byte-order mark is dropped; bytes that are not UTF-8 read as U+FFFD.
  result = decode_jwt(token("\xEF\xBB\xBF" + kHeader, "{\"n\":\"a\xFF\"}"), kNow);
  ASSERT_TRUE(result.ok()) << result.error().message;
  EXPECT_EQ(result.value()->payload_text, "{\n  \"n\": \"a\xEF\xBF\xBD\"\n}");

  // The signature is never examined.
  result = decode_jwt(token(kHeader, "{}", "***not base64***"), kNow);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.value()->signature, "***not base64***");
  EXPECT_EQ(result.value()->payload_text, "{}");
  EXPECT_TRUE(result.value()->claims.empty());
}

TEST(JwtDecode, PayloadUsesTheDocumentMemberOrder) {
  auto result = decode_jwt(token(kHeader, R"({"b":1,"2":true,"a":[],"1":null,"b":2})"), kNow);
  ASSERT_TRUE(result.ok()) << result.error().message;
  EXPECT_EQ(result.value()->payload_text, "{\n  \"1\": null,\n  \"2\": true,\n  \"b\": 2,\n  \"a\": []\n}");
}

TEST(JwtDecode, AnnotatesTimeClaimsAgainstNow) {
  struct Case {
    std::string payload;
    std::vector<std::string> chips;  // "name=chip text"
  };
  const std::vector<Case> cases = {
      {R"({"exp":1699999999})", {"exp=2023-11-14T22:13:19.000Z · expired"}},
      {R"({"exp":1700000000})", {"exp=2023-11-14T22:13:20.000Z · expired"}},  // now >= exp
      {R"({"exp":1700000001})", {"exp=2023-11-14T22:13:21.000Z"}},
      {R"({"nbf":1700003600})", {"nbf=2023-11-14T23:13:20.000Z · not yet valid"}},
      {R"({"nbf":1700000000})", {"nbf=2023-11-14T22:13:20.000Z"}},
      {R"({"exp":"1700000000"})", {"exp=2023-11-14T22:13:20.000Z · expired"}},  // digits in a string
      {R"({"exp":" 0x10 "})", {"exp=1970-01-01T00:00:16.000Z · expired"}},
      {R"({"iat":1.5})", {"iat=1970-01-01T00:00:01.500Z"}},
      {R"({"iat":-1.5})", {"iat=1969-12-31T23:59:58.500Z"}},
      {R"({"exp":true,"nbf":"","iat":"abc"})", {}},
      {R"({"exp":null,"nbf":"  ","iat":{}})", {}},
      {R"({"exp":"Infinity","nbf":1e400,"iat":"1e400"})", {}},
      {R"({"exp":1,"sub":"x","nbf":2,"iat":3})",
       {"iat=1970-01-01T00:00:03.000Z", "nbf=1970-01-01T00:00:02.000Z", "exp=1970-01-01T00:00:01.000Z · expired"}},
      // Too far from the epoch for a date: reported, not converted.
      {R"({"exp":1e300})", {"exp=Out of range (1e+300 s)"}},
      {R"({"exp":"-1e300"})", {"exp=Out of range (-1e+300 s) · expired"}},
      {R"({"nbf":8640000000001})", {"nbf=Out of range (8640000000001 s) · not yet valid"}},
  };
  for (const auto& c : cases) {
    auto result = decode_jwt(token(kHeader, c.payload), kNow);
    ASSERT_TRUE(result.ok()) << c.payload << ": " << result.error().message;
    std::vector<std::string> chips;
    for (const auto& claim : result.value()->claims) chips.push_back(claim.name + "=" + claim_chip_text(claim));
    EXPECT_EQ(chips, c.chips) << c.payload;
  }
  auto result = decode_jwt(token(kHeader, R"({"exp":1e300})"), kNow);
  ASSERT_TRUE(result.ok());
  EXPECT_FALSE(result.value()->claims[0].in_calendar);
  EXPECT_EQ(result.value()->claims[0].status, ClaimStatus::Ok);
}

// Pretty text indents every line by its depth, so nesting makes it grow with
// the square of the depth: a token within the size limit could otherwise turn
// into hundreds of megabytes of text.
TEST(JwtDecode, DeepNestingIsShownUpToABound) {
  auto nested = [](std::size_t depth) {
    return "{\"a\":" + std::string(depth, '[') + std::string(depth, ']') + "}";
  };
  auto result = decode_jwt(token(kHeader, nested(1000)), kNow);
  ASSERT_TRUE(result.ok()) << result.error().message;
  EXPECT_GT(result.value()->payload_text.size(), 1000000u);

  const std::string deep = token(kHeader, nested(12000));
  ASSERT_TRUE(jwt_text_fits(deep));
  EXPECT_EQ(error_of(deep), "JWT payload is nested too deeply to show");
  EXPECT_EQ(error_of(token("{\"a\":" + std::string(12000, '[') + std::string(12000, ']') + "}", "{}")),
            "JWT header is nested too deeply to show");
  // Far deeper than any stack could recurse: still a clear answer.
  EXPECT_EQ(error_of(token(kHeader, nested(100000))), "JWT payload is nested too deeply to show");
}

TEST(JwtDecode, SizeLimitCountsUtf16Units) {
  EXPECT_TRUE(jwt_text_fits(std::string(32768, 'a')));
  EXPECT_FALSE(jwt_text_fits(std::string(32769, 'a')));
  std::string accents;
  for (int i = 0; i < 32768; ++i) accents += "\xC3\xA9";  // one unit each
  EXPECT_TRUE(jwt_text_fits(accents));
  std::string emoji;
  for (int i = 0; i < 16384; ++i) emoji += "\xF0\x9F\x98\x80";  // two units each
  EXPECT_TRUE(jwt_text_fits(emoji));
  EXPECT_FALSE(jwt_text_fits(emoji + "a"));
}

}  // namespace
}  // namespace quillon
