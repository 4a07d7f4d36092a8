/*
 * Tests the rules behind the host's custom scheme: resolving request paths to files in a packaged
 * web root, media types and response headers, and the framing of /core/ calls. The WebRoot fixture
 * builds a temporary directory with a dist root holding index.html and assets/app.js, plus
 * secret.txt beside dist and a symlink inside dist pointing at it, so every escape attempt has a
 * real file to reach.
 */
#include "host/scheme/scheme_rules.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

using namespace quillon::host;

namespace {

class WebRoot : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/quillon-web-XXXXXX";
    base_ = mkdtemp(pattern);
    root_ = base_ + "/dist";
    mkdir(root_.c_str(), 0700);
    mkdir((root_ + "/assets").c_str(), 0700);
    std::ofstream(root_ + "/index.html") << "<html></html>";
    std::ofstream(root_ + "/assets/app.js") << "";
    std::ofstream(base_ + "/secret.txt") << "secret";
    // The link lies inside the root while its target lies outside, so refusing "/escape.txt" shows
    // resolution looks at where a path really leads, not just its text.
    symlink((base_ + "/secret.txt").c_str(), (root_ + "/escape.txt").c_str());
  }
  void TearDown() override { std::system(("rm -rf " + base_).c_str()); }
  std::string base_, root_;
};

TEST_F(WebRoot, ResolvesPackagedFiles) {
  // "/" maps to index.html; a query string is dropped, and "." and empty segments collapse to the
  // same file.
  EXPECT_EQ(resolve_web_file(root_, "/"), root_ + "/index.html");
  EXPECT_EQ(resolve_web_file(root_, "/index.html"), root_ + "/index.html");
  EXPECT_EQ(resolve_web_file(root_, "/assets/app.js?v=1"), root_ + "/assets/app.js");
  EXPECT_EQ(resolve_web_file(root_, "/./assets//app.js"), root_ + "/assets/app.js");
}

TEST_F(WebRoot, RefusesEveryWayOut) {
  // Covers plain "..", percent-encoded dots in either case, an encoded slash, a backslash, an
  // encoded NUL, the symlink, and a malformed escape such as "%zz".
  for (const char* path : {"/../secret.txt", "/../../etc/passwd", "/assets/../../secret.txt", "/%2e%2e/secret.txt",
                           "/%2E%2E/%2E%2E/etc/passwd", "/assets/%2e%2e%2f%2e%2e%2fsecret.txt", "/..%2fsecret.txt",
                           "/..\\secret.txt", "/index.html%00.js", "/escape.txt", "/%zz"}) {
    EXPECT_EQ(resolve_web_file(root_, path), std::nullopt) << path;
  }
}

TEST(SchemeRules, EveryAnswerCarriesItsContentTypeAmongItsHeaders) {
  // Returns the first header whose name matches exactly, or the "(absent)" marker when none does.
  auto value_of = [](const std::vector<ResponseHeader>& headers, std::string_view name) -> std::string {
    for (const auto& h : headers)
      if (name == h.name) return h.value;
    return "(absent)";
  };
  // A non-empty bulk text selects the bulk media type; an empty one gives the JSON envelope.
  const std::string bulk = frame_core_response(true, "null", "text", "").content_type;
  const std::string envelope = frame_core_response(true, "1", "", "").content_type;
  for (const std::string type : {std::string(media_type_for("/index.html")), std::string(media_type_for("/a.css")),
                                 std::string(media_type_for("/a.js")), std::string(media_type_for("/f.woff2")), bulk,
                                 envelope, std::string("text/plain; charset=utf-8")}) {
    auto headers = response_headers(type);
    EXPECT_EQ(value_of(headers, "Content-Type"), type);
    EXPECT_EQ(value_of(headers, "X-Content-Type-Options"), "nosniff") << type;
    EXPECT_EQ(value_of(headers, "Cache-Control"), "no-store") << type;
    // The policy goes with pages only.
    EXPECT_EQ(value_of(headers, "Content-Security-Policy") != "(absent)", type.rfind("text/html", 0) == 0) << type;
  }
  EXPECT_EQ(bulk, "application/x-quillon-bulk");
  EXPECT_EQ(envelope, "application/json");
  EXPECT_STREQ(media_type_for("/a.css"), "text/css; charset=utf-8");
}

TEST(SchemeRules, MediaTypesAndCoreFraming) {
  EXPECT_STREQ(media_type_for("/index.html"), "text/html; charset=utf-8");
  EXPECT_STREQ(media_type_for("/a.js"), "text/javascript; charset=utf-8");
  EXPECT_STREQ(media_type_for("/f.woff2"), "font/woff2");

  EXPECT_EQ(core_call_name("/core/list_calls"), "list_calls");
  // An empty call name, a ".." path and a path outside /core/ all give no name.
  EXPECT_EQ(core_call_name("/core/"), std::nullopt);
  EXPECT_EQ(core_call_name("/core/../x"), std::nullopt);
  EXPECT_EQ(core_call_name("/index.html"), std::nullopt);

  // Only the first NUL separates: the body may hold more.
  const std::string body("body\0more", 9);
  // Arguments JSON, one NUL, then the body, which here contains a NUL of its own that must survive
  // the split.
  std::string framed = std::string("{\"a\":1}") + '\0' + body;
  auto parts = split_core_request(framed);
  EXPECT_EQ(parts.args_json, "{\"a\":1}");
  EXPECT_EQ(parts.body, body);
  // Without any NUL the whole input is the arguments and the body is empty.
  EXPECT_EQ(split_core_request("{}").body, "");

  // Success embeds the result unchanged under "result"; failure stores the message as a JSON
  // string, escaping its quotes.
  EXPECT_EQ(frame_core_response(true, "[1]", "", "").data, "{\"ok\":true,\"result\":[1]}");
  EXPECT_EQ(frame_core_response(false, "", "", "bad \"x\"").data, "{\"ok\":false,\"error\":\"bad \\\"x\\\"\"}");
  auto bulk = frame_core_response(true, "{\"n\":1}", "text", "");
  EXPECT_EQ(bulk.content_type, "application/x-quillon-bulk");
  // A bulk answer is the result JSON, one NUL, then the bulk text as is.
  EXPECT_EQ(bulk.data, std::string("{\"n\":1}") + '\0' + "text");
}

}  // namespace
