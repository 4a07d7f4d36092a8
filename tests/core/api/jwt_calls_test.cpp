/*
 * Tests the decode_jwt call, which takes the token from the body or a token argument and judges
 * claim times against a given now. A malformed or blank token still makes an ok call, with an
 * error or null token, while oversize text or a huge now fails the call.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/api/call_table.h"
#include "core/api/document_store.h"

namespace quillon {
namespace {

// Each run builds its own store, so no state carries over between calls.
CallOutput run(std::string_view args, std::string_view body = {}) {
  DocumentStore documents;
  return call("decode_jwt", args, body, documents);
}

// {"alg":"none"} . {"nbf":1700000100}
const std::string kToken = "eyJhbGciOiJub25lIn0.eyJuYmYiOjE3MDAwMDAxMDB9.";

TEST(JwtCall, AnswersTokenOrErrorAgainstTheGivenTime) {
  // now is 99.1 seconds before nbf, so the claim is not yet valid. At exactly nbf, it is ok.
  CallOutput out = run(R"({"now":1700000000.9})", kToken + "x");
  ASSERT_TRUE(out.ok) << out.error;
  EXPECT_EQ(out.json,
            R"({"error":null,"token":{"header":"{\n  \"alg\": \"none\"\n}","payload":"{\n  \"nbf\": 1700000100\n}",)"
            R"("signature":"x","claims":[{"name":"nbf","seconds":1700000100,"utc":"2023-11-14T22:15:00.000Z",)"
            R"("inCalendar":true,"status":"not-yet-valid","text":"2023-11-14T22:15:00.000Z · not yet valid"}]}})");

  out = run(R"({"now":1700000100,"token":")" + kToken + R"(x"})");
  ASSERT_TRUE(out.ok) << out.error;
  EXPECT_NE(out.json.find(R"("status":"ok")"), std::string::npos) << out.json;

  out = run("{}", kToken);  // empty signature segment
  ASSERT_TRUE(out.ok);
  EXPECT_EQ(out.json, R"({"error":"Invalid JWT: expected header.payload.signature","token":null})");

  out = run("{}", " \n ");
  ASSERT_TRUE(out.ok);
  EXPECT_EQ(out.json, R"({"error":null,"token":null})");
}

TEST(JwtCall, RefusesTextOverTheFieldLimit) {
  // 32768 bytes is the largest text accepted; one more byte fails the call.
  CallOutput out = run("{}", std::string(32769, 'a'));
  EXPECT_FALSE(out.ok);
  EXPECT_EQ(out.error, "Token is too large. Max paste size is 32 KB.");
  EXPECT_TRUE(run("{}", std::string(32768, 'a')).ok);
  EXPECT_FALSE(run(R"({"now":1e300})", kToken + "x").ok);
}

}  // namespace
}  // namespace quillon
