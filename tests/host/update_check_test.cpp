/*
 * Runs fetch_latest_update against a real HTTPS server on 127.0.0.1. Once per suite the fixture
 * makes a test authority, an unrelated second authority and a server certificate signed by the
 * first, then forks python3 running https_server.py with that certificate and reads the listening
 * port from the child's output. options() points each request at that server, trusts one of the
 * two authorities, and sets current version 0.1.8 and a 1000 ms timeout. The tests cover the
 * answer's JSON shape, falling back across addresses, failure texts, certificate refusal,
 * timeouts, charset decoding, the size cap and redirects, and finally how command-line flags
 * select the options for a run.
 */
#include "host/update/update_check.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

using namespace quillon::host;

namespace {

// A local HTTPS server with certificates from a throw-away authority, started
// once for the suite.
class UpdateCheck : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/quillon-tls-XXXXXX";
    dir_ = mkdtemp(pattern);
    std::string d = dir_;
    std::string script =
        "cd " + d + " && "
        "openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 -subj /CN=QuillonTestCA "
        "  >/dev/null 2>&1 && "
        "openssl req -x509 -newkey rsa:2048 -nodes -keyout other.key -out other.pem -days 2 -subj /CN=OtherCA "
        "  >/dev/null 2>&1 && "
        "openssl req -newkey rsa:2048 -nodes -keyout server.key -out server.csr -subj /CN=127.0.0.1 >/dev/null 2>&1 && "
        "printf 'subjectAltName=IP:127.0.0.1\\n' > san.ext && "
        "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem -days 2 "
        "  -extfile san.ext >/dev/null 2>&1";
    ASSERT_EQ(std::system(script.c_str()), 0) << "openssl failed";

    int out[2];
    ASSERT_EQ(pipe(out), 0);
    server_ = fork();
    // The child sends its standard output into the pipe so the parent can read the port; _exit
    // after a failed exec skips the parent's atexit handlers and stdio flushing.
    if (server_ == 0) {
      dup2(out[1], 1);
      close(out[0]);
      std::string server = std::string(QUILLON_TEST_DIR) + "/https_server.py";
      execlp("python3", "python3", server.c_str(), (d + "/server.pem").c_str(), (d + "/server.key").c_str(),
             static_cast<char*>(nullptr));
      _exit(127);
    }
    // Closing the parent's copy of the write end lets fscanf hit end of file, rather than wait, if
    // the child dies without printing.
    close(out[1]);
    FILE* in = fdopen(out[0], "r");
    ASSERT_EQ(std::fscanf(in, "%d", &port_), 1) << "server did not start";
    std::fclose(in);
  }

  static void TearDownTestSuite() {
    // Skips kill when fork failed or never ran, leaving server_ at -1.
    if (server_ > 0) {
      kill(server_, SIGTERM);
      waitpid(server_, nullptr, 0);
    }
    std::system(("rm -rf " + dir_).c_str());
  }

  static std::string url(const std::string& path) { return "https://127.0.0.1:" + std::to_string(port_) + path; }

  static UpdateCheckOptions options(std::vector<std::string> paths, std::string ca = "ca.pem") {
    UpdateCheckOptions o;
    for (const auto& p : paths) o.endpoints.push_back(p.rfind("https://", 0) == 0 ? p : url(p));
    o.current_version = "0.1.8";
    o.ca_file = dir_ + "/" + ca;
    o.timeout_ms = 1000;
    return o;
  }

  static inline std::string dir_;
  static inline pid_t server_ = -1;
  static inline int port_ = 0;
};

TEST_F(UpdateCheck, NewerReleaseIsAnsweredWithAllFiveKeys) {
  auto result = fetch_latest_update(options({"/newer.json"}));
  ASSERT_TRUE(result.ok()) << result.error().message;
  // The update object always has all five keys, with absent ones written as null.
  EXPECT_EQ(result.value(),
            "{\"currentVersion\":\"0.1.8\",\"update\":{\"version\":\"v0.2.0\",\"notes\":\"Faster tree\","
            "\"url\":\"https://downloads.example/x\",\"linuxUrl\":null,\"pageUrl\":null}}");
}

TEST_F(UpdateCheck, SameVersionAnswersNoUpdate) {
  auto result = fetch_latest_update(options({"/same.json"}));
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.value(), "{\"currentVersion\":\"0.1.8\",\"update\":null}");
}

TEST_F(UpdateCheck, FirstAddressFailingThenSecondAnswering) {
  // The first address fails and the second answers, so the call succeeds even though the third
  // address would fail.
  auto result = fetch_latest_update(options({"/error.json", "/bom.json", "/missing-version.json"}));
  ASSERT_TRUE(result.ok()) << result.error().message;
  EXPECT_NE(result.value().find("\"version\":\"0.1.9\""), std::string::npos);  // a leading BOM is dropped
}

TEST_F(UpdateCheck, LastAddressDecidesTheFailureText) {
  // With every address failing, the message comes from the last one tried, here the 500.
  auto status = fetch_latest_update(options({"/missing-version.json", "/error.json"}));
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error().message, "Update check failed (500 Internal Server Error)");

  auto missing = fetch_latest_update(options({"/nowhere.json"}));
  EXPECT_EQ(missing.error().message, "Update check failed (404 Not Found)");

  auto malformed = fetch_latest_update(options({"/malformed.json"}));
  ASSERT_FALSE(malformed.ok());
  EXPECT_EQ(malformed.error().message.rfind("Invalid update manifest: ", 0), 0u) << malformed.error().message;

  auto no_version = fetch_latest_update(options({"/missing-version.json"}));
  EXPECT_EQ(no_version.error().message, "Invalid update manifest: missing field `version`");

  // With no addresses at all there is no HTTP status to report, so a generic message is returned.
  EXPECT_EQ(fetch_latest_update(options({})).error().message, "Could not reach the update server.");
}

TEST_F(UpdateCheck, UntrustedCertificateIsRefused) {
  // Trusting only the unrelated authority, the server's certificate cannot be verified.
  auto result = fetch_latest_update(options({"/same.json"}, "other.pem"));
  ASSERT_FALSE(result.ok());
  EXPECT_NE(result.error().message.find("certificate"), std::string::npos) << result.error().message;
}

TEST_F(UpdateCheck, SlowServerTimesOutAndTheNextAddressIsTried) {
  auto result = fetch_latest_update(options({"/slow.json"}));
  ASSERT_FALSE(result.ok());
  EXPECT_NE(result.error().message.find("timed out"), std::string::npos) << result.error().message;
  // A timeout on one address does not end the check; the next address still answers.
  EXPECT_TRUE(fetch_latest_update(options({"/slow.json", "/same.json"})).ok());
}

TEST_F(UpdateCheck, DecodesTheNamedCharsetAndCapsTheSize) {
  auto latin1 = fetch_latest_update(options({"/latin1.json"}));
  ASSERT_TRUE(latin1.ok()) << latin1.error().message;
  // The Latin-1 manifest's text reaches the answer converted to UTF-8.
  EXPECT_NE(latin1.value().find("caf\xC3\xA9"), std::string::npos);

  auto huge = fetch_latest_update(options({"/huge.json"}));
  ASSERT_FALSE(huge.ok());
  EXPECT_EQ(huge.error().message, "The update manifest is larger than 1 MiB.");

  auto redirect = fetch_latest_update(options({"/to-http.json"}));
  EXPECT_FALSE(redirect.ok()) << "a redirect to plain http must not be followed";
}

// The test seam: honoured only under automation and only with both an address and
// an authority; anything less leaves the built-in addresses and the system store.
TEST(UpdateOptionsForRun, TestManifestOnlyUnderAutomationWithBothFlags) {
  // The URL flag may repeat; each value is kept in order.
  const std::vector<std::string> both = {"quillon", "--update-manifest-url=https://127.0.0.1:1/a.json",
                                         "--update-manifest-url=https://127.0.0.1:1/b.json", "--update-ca-file=/tmp/ca.pem"};
  auto seam = update_options_for_run(both, true);
  EXPECT_EQ(seam.endpoints, (std::vector<std::string>{"https://127.0.0.1:1/a.json", "https://127.0.0.1:1/b.json"}));
  EXPECT_EQ(seam.ca_file, "/tmp/ca.pem");

  const auto defaults = default_update_options();
  // Each case drops one condition: no automation, no authority, no address, or neither flag.
  for (const auto& [args, automation] : std::vector<std::pair<std::vector<std::string>, bool>>{
           {both, false},
           {{"quillon", "--update-manifest-url=https://127.0.0.1:1/a.json"}, true},
           {{"quillon", "--update-ca-file=/tmp/ca.pem"}, true},
           {{"quillon", "--automation"}, true}}) {
    auto options = update_options_for_run(args, automation);
    EXPECT_EQ(options.endpoints, defaults.endpoints);
    EXPECT_EQ(options.ca_file, "");
  }
}

}  // namespace
