/*
 * Tests the text encoding calls made through call(): encode_text and decode_text take a scheme
 * argument and convert either the body or a "text" argument, answering a JSON object with a "text"
 * field. Failures set ok to false and carry an error line naming the direction, or listing the
 * known schemes. codec_schemes lists each scheme's id and label in a fixed order.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/api/call_table.h"
#include "core/api/document_store.h"

namespace quillon {
namespace {

CallOutput run(std::string_view name, std::string_view args, std::string_view body = {}) {
  // A fresh store for each call, so nothing carries over between runs.
  DocumentStore documents;
  return call(name, args, body, documents);
}

TEST(CodecCalls, ConvertTheBodyOrTheTextArgument) {
  CallOutput out = run("encode_text", R"({"scheme":"hex"})", "Hi");
  ASSERT_TRUE(out.ok) << out.error;
  // Hex gives each byte as two digits separated by spaces: "H" is 48 and "i" is 69.
  EXPECT_EQ(out.json, R"({"text":"48 69"})");
  // A JSON string carries a lone surrogate that a UTF-8 body cannot.
  out = run("encode_text", R"({"scheme":"unicode","text":"\ud800A"})");
  ASSERT_TRUE(out.ok) << out.error;
  EXPECT_EQ(out.json, R"({"text":"\\ud800\\u0041"})");
  out = run("decode_text", R"({"scheme":"unicode"})", "\\udc00");
  ASSERT_TRUE(out.ok) << out.error;
  EXPECT_EQ(out.json, R"({"text":"\udc00"})");
  // The ascii scheme reads space-separated decimal codes: 0 becomes the NUL character and 9 a tab.
  out = run("decode_text", R"({"scheme":"ascii"})", "0 9");
  EXPECT_EQ(out.json, R"({"text":"\u0000\t"})");
}

TEST(CodecCalls, FailuresCarryTheErrorLine) {
  CallOutput out = run("decode_text", R"({"scheme":"url"})", "%");
  EXPECT_FALSE(out.ok);
  EXPECT_EQ(out.error, "Error decoding: URI malformed");
  out = run("encode_text", R"({"scheme":"url","text":"\udfff"})");
  EXPECT_FALSE(out.ok);
  EXPECT_EQ(out.error, "Error encoding: URI malformed");
  out = run("encode_text", R"({"scheme":"base32"})", "x");
  EXPECT_FALSE(out.ok);
  EXPECT_EQ(out.error, "Unknown scheme \"base32\" (one of base64, url, ascii, unicode, binary, hex, base64url, rot13, morse)");
  // A missing scheme also fails.
  EXPECT_FALSE(run("decode_text", "{}", "x").ok);
}

TEST(CodecCalls, ListsTheSchemes) {
  CallOutput out = run("codec_schemes", "{}");
  ASSERT_TRUE(out.ok);
  // The listing is an array of id and label pairs that starts with base64, then url.
  EXPECT_EQ(out.json.rfind(R"([{"id":"base64","label":"Base64"},{"id":"url","label":"URL"},)", 0), 0u) << out.json;
  EXPECT_NE(out.json.find(R"({"id":"base64url","label":"Base64 URL Safe"})"), std::string::npos);
}

}  // namespace
}  // namespace quillon
