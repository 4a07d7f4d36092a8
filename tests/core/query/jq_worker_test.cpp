// The worker loop, driven in-process over a socket pair.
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
  std::string ask(std::string_view request) {
    EXPECT_TRUE(write_jq_frame(fds_[0], request));
    return read_jq_frame(fds_[0]).value_or("<closed>");
  }

  int fds_[2];
  int status_ = -1;
  std::thread worker_;
};

TEST_F(WorkerLoop, GreetsThenAnswersEachRequestById) {
  EXPECT_EQ(read_jq_frame(fds_[0]).value_or(""), R"({"type":"ready"})");
  EXPECT_EQ(ask(R"({"id":1,"json":"{\"name\":\"Ada\"}","filter":".name"})"), R"({"id":1,"result":"Ada","error":null})");
  EXPECT_EQ(ask(R"({"id":2,"json":"[1,2]","filter":".[]"})"), R"({"id":2,"result":"[\n  1,\n  2\n]","error":null})");
  EXPECT_EQ(ask(R"({"id":3,"json":"{}","filter":".["})"),
            R"({"id":3,"result":null,"error":"jq: error: syntax error, unexpected end of file at <top-level>, line 1, column 2:"})");
  EXPECT_EQ(ask(R"({"id":4,"json":"[1","filter":"."})").rfind(R"({"id":4,"result":null,"error":")", 0), 0u);
  EXPECT_EQ(ask(R"({"id":5,"json":"{}"})"),
            R"({"id":5,"result":null,"error":"The jq request needs a numeric id and the json and filter texts"})");
  EXPECT_EQ(ask("not json"), R"({"id":0,"result":null,"error":"The jq request is not a JSON object"})");
}

}  // namespace
}  // namespace quillon
