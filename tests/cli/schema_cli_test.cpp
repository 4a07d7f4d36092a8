#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct SchemaRun {
  int status;
  std::string out;
};

class SchemaCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("quillon-schema-cli-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string file(const std::string& name, const std::string& text) {
    auto path = dir_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  SchemaRun run(const std::string& args) {
    std::string command = std::string(QUILLON_CLI_PATH) + " schema " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
  }

  std::filesystem::path dir_;
};

TEST_F(SchemaCliTest, ValidateExitStatus) {
  auto schema = file("s.json",
                     R"({"type":"object","required":["a","b"],"properties":{"a":{"type":"number"},"b":{}},"additionalProperties":false})");
  SchemaRun invalid = run("validate --schema " + schema + " " + file("d.json", R"({"a":"x","c":1})"));
  EXPECT_EQ(invalid.status, 1);
  EXPECT_EQ(invalid.out,
            "root\tMissing required property \"b\"\na\tExpected type number, got string\n"
            "root\tAdditional property \"c\" is not allowed\n3 errors found\n");

  SchemaRun valid = run("validate --schema " + schema + " < " + file("ok.json", R"({"a":1,"b":2})"));
  EXPECT_EQ(valid.status, 0);
  EXPECT_EQ(valid.out, "Valid JSON\n");

  SchemaRun bad_data = run("validate --schema " + schema + " " + file("bad.json", "{"));
  EXPECT_EQ(bad_data.status, 1);
  EXPECT_EQ(bad_data.out, "root\tInvalid JSON: Cannot parse the JSON content\n1 error found\n");

  EXPECT_EQ(run("validate " + schema).status, 2);
  EXPECT_EQ(run("validate --schema " + (dir_ / "missing").string() + " " + schema).status, 2);
}

TEST_F(SchemaCliTest, GenerateMockAndLibrary) {
  SchemaRun generated = run("generate " + file("d.json", R"({"a":null,"b":[1,2.5]})"));
  EXPECT_EQ(generated.status, 0);
  EXPECT_EQ(generated.out,
            "{\n  \"type\": \"object\",\n  \"properties\": {\n    \"b\": {\n      \"type\": \"array\",\n"
            "      \"items\": {\n        \"oneOf\": [\n          {\n            \"type\": \"integer\"\n          },\n"
            "          {\n            \"type\": \"number\"\n          }\n        ]\n      }\n    }\n  },\n"
            "  \"required\": [\n    \"b\"\n  ]\n}\n");
  EXPECT_EQ(run("generate " + file("bad.json", "[")).status, 1);

  auto schema = file("s.json", R"({"type":"object","properties":{"id":{"type":"integer"}}})");
  SchemaRun rows = run("mock --profile users --count 4 --seed 42 " + schema);
  EXPECT_EQ(rows.status, 0);
  EXPECT_EQ(rows.out,
            "[\n  {\n    \"id\": 88\n  },\n  {\n    \"id\": 222\n  },\n  {\n    \"id\": 25\n  },\n  {\n    \"id\": 118\n  }\n]\n");
  EXPECT_EQ(run("mock --count 4 --seed 42 < " + schema).out, rows.out);
  EXPECT_EQ(run("mock --count x " + schema).status, 2);
  EXPECT_EQ(run("mock " + file("n.json", "5")).out, "Provide a valid schema first\n");

  SchemaRun library = run("library");
  EXPECT_EQ(library.status, 0);
  EXPECT_EQ(library.out.substr(0, 4), "AWS\n");
  EXPECT_NE(library.out.find("  REST API Product\tCommon product object schema for e-commerce APIs\n"), std::string::npos);
  EXPECT_EQ(run("library 'Stripe Customer'").out.substr(0, 2), "{\n");
  EXPECT_EQ(run("library nope").status, 1);
  EXPECT_EQ(run("frobnicate").status, 2);
}

}  // namespace
