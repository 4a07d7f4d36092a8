// The worker loop, driven in-process over a socket pair, and the frames it
// speaks read from a peer that may send anything.
#include "core/query/jq_worker.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "core/query/jq_frames.h"

namespace quillon {
namespace {

class WorkerLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds_), 0);
    worker_ = std::thread([this] { status_ = serve_jq_requests(fds_[1], fds_[1]); });
  }
  void TearDown() override {
    ::shutdown(fds_[0], SHUT_WR);
    worker_.join();
    EXPECT_EQ(status_, 0);
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  // The answer as "<id> result: <text>" or "<id> error: <text>".
  std::string ask(std::uint64_t id, std::string_view json, std::string_view filter) {
    EXPECT_TRUE(write_jq_request(fds_[0], id, filter, json));
    return answer();
  }
  std::string answer() {
    JqReplyRead read = read_jq_answer(fds_[0], 1 << 20);
    if (!read.reply) return "<unread>";
    const JqReply& r = *read.reply;
    return std::to_string(r.id) + (r.error ? " error: " + *r.error : " result: " + r.result.value_or("<none>"));
  }

  int fds_[2];
  int status_ = -1;
  std::thread worker_;
};

TEST_F(WorkerLoop, GreetsThenAnswersEachRequestById) {
  EXPECT_EQ(read_jq_frame(fds_[0]).value_or(""), R"({"type":"ready"})");
  EXPECT_EQ(ask(1, R"({"name":"Ada"})", ".name"), "1 result: Ada");
  EXPECT_EQ(ask(2, "[1,2]", ".[]"), "2 result: [\n  1,\n  2\n]");
  // Text and filter travel as raw bytes: quotes, backslashes, NULs in strings, no escaping.
  EXPECT_EQ(ask(3, R"(["a\"b\\c"])", R"(.[0] + "\u0000!")"), std::string("3 result: a\"b\\c") + '\0' + "!");
  EXPECT_EQ(ask(4, "{}", ".["), "4 error: jq: error: syntax error, unexpected end of file at <top-level>, line 1, column 2:");
  EXPECT_EQ(ask(5, "[1", ".").rfind("5 error: ", 0), 0u);
  EXPECT_EQ(ask(9007199254740992, "7", "."), "9007199254740992 result: 7");

  // Requests whose header is not ours are answered, and the loop goes on.
  for (const char* header : {"not json", R"({"id":-1})", R"({"id":1.5})", R"({"ID":1})", "[1]"}) {
    ASSERT_TRUE(write_jq_frame(fds_[0], header) && write_jq_frame(fds_[0], ".") && write_jq_frame(fds_[0], "1"));
    std::string got = answer();
    EXPECT_TRUE(got == "0 error: The jq request is not a JSON object" || got == "0 error: The jq request needs a whole-number id")
        << header << ": " << got;
  }
  EXPECT_EQ(ask(6, "[3]", ".[0]"), "6 result: 3");
}

// A peer that sends bytes of its own: every read ends, none takes more than
// its cap, and what could not be read is told apart.
TEST(JqFrames, ReadersRefuseWhatIsNotAnAnswer) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* expected;  // "ended", "unreadable", "over cap" or the answer
  };
  auto frame = [](std::string_view payload) {
    std::string out;
    for (int i = 0; i < 8; ++i) out += static_cast<char>(static_cast<std::uint64_t>(payload.size()) >> (8 * i));
    return out + std::string(payload);
  };
  const Case cases[] = {
      {"nothing", "", "ended"},
      {"a cut length", std::string("\x05\0\0", 3), "ended"},
      {"a cut payload", frame("{\"id\":1,\"error\":null}").substr(0, 12), "ended"},
      {"a header of 2^63 bytes", std::string(7, '\0') + "\x80", "ended"},
      {"a header over its cap", frame(std::string(kMaxJqHeader + 1, ' ')), "ended"},
      {"a header that is not JSON", frame("hello"), "unreadable"},
      {"no error member", frame("{\"id\":1}"), "unreadable"},
      {"an error that is a number", frame("{\"id\":1,\"error\":7}"), "unreadable"},
      {"a result that never comes", frame("{\"id\":1,\"error\":null}"), "ended"},
      {"a result over the cap", frame("{\"id\":1,\"error\":null}") + frame(std::string(101, 'x')), "over cap"},
      {"an error", frame("{\"id\":2,\"error\":\"boom\"}"), "2 error: boom"},
      {"a result", frame("{\"id\":3,\"error\":null}") + frame("[1]"), "3 result: [1]"},
  };
  for (const Case& c : cases) {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    ASSERT_EQ(::write(fds[1], c.bytes.data(), c.bytes.size()), static_cast<ssize_t>(c.bytes.size()));
    ::shutdown(fds[1], SHUT_WR);
    JqReplyRead read = read_jq_answer(fds[0], 100);
    std::string got;
    if (read.reply) got = std::to_string(read.reply->id) + (read.reply->error ? " error: " + *read.reply->error : " result: " + *read.reply->result);
    else got = read.failure == JqReadFailure::Ended ? "ended" : read.failure == JqReadFailure::OverCap ? "over cap" : "unreadable";
    EXPECT_EQ(got, c.expected) << c.name;
    ::close(fds[0]);
    ::close(fds[1]);
  }
}

}  // namespace
}  // namespace quillon
