// quillon-cli import and export, run as a user would run them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/cli_run.h"

namespace {

using quillon::cli_test::CliRun;
using quillon::cli_test::run_cli_words;

class ConvertCli : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir_template[] = "/tmp/quillon-convert-cli-XXXXXX";
    // An assertion in SetUp stops the test when no directory could be made.
    ASSERT_NE(mkdtemp(dir_template), nullptr);
    dir_ = dir_template;
  }
  void TearDown() override { std::system(("rm -rf " + dir_).c_str()); }

  std::string file(const std::string& name, const std::string& content) {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

  // Arguments are split on spaces with no quoting, so every path passed here must be free of
  // spaces; the mkdtemp template has none.
  CliRun cli(const std::string& words, const std::string& input = "") { return run_cli_words(words, input); }

  std::string dir_;
};

TEST_F(ConvertCli, ImportChoosesByFileNameAndOptions) {
  // The upper-case ".YML" extension still selects YAML.
  const std::string yaml = file("data.YML", "a: 1\nb: [x]\n");
  CliRun r = cli("import " + yaml);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "{\n  \"a\": 1,\n  \"b\": [\n    \"x\"\n  ]\n}\n");

  // With standard input, --name supplies the file name that selects the format. CSV cells stay
  // strings, so age comes out as "3" and not 3.
  r = cli("import --name people.csv", "name,age\nBo,3\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "[\n  {\n    \"name\": \"Bo\",\n    \"age\": \"3\"\n  }\n]\n");

  // --mime text/xml wins over the .txt name. Attributes get an "@" prefix, and element text goes
  // under "#text".
  r = cli("import --mime text/xml --name notes.txt", "<a x=\"1\">hi</a>");
  EXPECT_EQ(r.out, "{\n  \"a\": {\n    \"@x\": \"1\",\n    \"#text\": \"hi\"\n  }\n}\n");

  // A file in no recognised format is printed unchanged with status 0.
  r = cli("import " + file("notes.txt", "not json"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "not json\n");
}

TEST_F(ConvertCli, ImportReadsByteOrderMarks) {
  // UTF-16 little-endian with a byte-order mark: "k\n1\n".
  const std::string utf16("\xFF\xFEk\0\n\0" "1\0\n\0", 10);
  // The UTF-16 text needs its explicit length of 10 because it holds NUL bytes. A one-column CSV
  // with header k becomes a plain array of its values.
  CliRun r = cli("import " + file("list.csv", utf16));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "[\n  \"1\"\n]\n");
  r = cli("import " + file("bom.yaml", "\xEF\xBB\xBFk: v"));
  EXPECT_EQ(r.out, "{\n  \"k\": \"v\"\n}\n");
}

TEST_F(ConvertCli, ImportFailuresGoToStandardError) {
  CliRun r = cli("import " + file("dup.yaml", "a: 1\na: 2\n"));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("Duplicate key \"a\""), std::string::npos) << r.err;
  // The error names the repeated key and the line where it appears the second time.
  EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;

  r = cli("import " + dir_ + "/missing.yaml");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("missing.yaml"), std::string::npos);

  // An unknown option is a usage error (2), not a conversion failure (1).
  EXPECT_EQ(cli("import --bogus x").status, 2);
}

TEST_F(ConvertCli, ExportWritesEachFormat) {
  const std::string json = file("doc.json", R"({"id":1,"name":"O'Brien","tags":["a","b"]})");
  struct Case {
    std::string format, expected;
  };
  const Case cases[] = {
      {"json", "{\n  \"id\": 1,\n  \"name\": \"O'Brien\",\n  \"tags\": [\n    \"a\",\n    \"b\"\n  ]\n}"},
      {"yaml", "id: 1\nname: O'Brien\ntags:\n  - a\n  - b"},
      {"toml", "id = 1\nname = \"O'Brien\"\ntags = [\"a\", \"b\"]"},
      {"toon", "id: 1\nname: \"O'Brien\"\ntags:\n  - \"a\"\n  - \"b\""},
      {"csv", "\"id\",\"name\",\"tags\"\n\"1\",\"O'Brien\",\"[\"\"a\"\",\"\"b\"\"]\""},
      {"xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n  <id>1</id>\n  <name>O&apos;Brien</name>\n"
              "  <tags>a</tags>\n  <tags>b</tags>\n</root>"},
      {"sql", "CREATE TABLE IF NOT EXISTS people (\n  \"id\" INTEGER,\n  \"name\" TEXT,\n  \"tags\" TEXT\n);\n\n"
              "INSERT INTO people (\"id\", \"name\", \"tags\") VALUES ('1', 'O''Brien', '[\"a\",\"b\"]');"},
  };
  for (const auto& c : cases) {
    // Only sql gets --table; the spaces on both sides keep the words apart for run_cli_words.
    CliRun r = cli("export --format " + c.format + (c.format == "sql" ? " --table people " : " ") + json);
    EXPECT_EQ(r.status, 0) << c.format << ": " << r.err;
    // Every writer's result is followed by exactly one line break.
    EXPECT_EQ(r.out, c.expected + "\n") << c.format;
  }
  // Standard input works too.
  EXPECT_EQ(cli("export --format yaml", "[1]").out, "- 1\n");
}

TEST_F(ConvertCli, ExportFailuresAndUsage) {
  // The CSV writer refuses text that is not JSON, with status 1 and a fixed message.
  CliRun r = cli("export --format csv", "{not json");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Unable to convert JSON to CSV\n");
  // A missing --format and an unknown format such as ini are both usage errors.
  EXPECT_EQ(cli("export", "{}").status, 2);
  EXPECT_EQ(cli("export --format ini", "{}").status, 2);
  // Text that is not JSON passes through the writers that keep it.
  EXPECT_EQ(cli("export --format toml", "{not json").out, "{not json\n");
}

}  // namespace
