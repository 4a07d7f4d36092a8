// quillon-cli schema: validate, generate, mock and the schema library.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/cli/cli_command_test.h"

namespace {

using quillon::cli_test::CliCommandTest;
using quillon::cli_test::CliRun;
using quillon::cli_test::read_file;

class SchemaCli : public CliCommandTest {
 protected:
  SchemaCli() : CliCommandTest("schema") {}
  // Runs the command through the base class, which was built with "schema", with the given
  // arguments and standard input.
  CliRun schema(std::vector<std::string> args, const std::string& input = "") { return run_command(std::move(args), input); }
};

TEST_F(SchemaCli, ValidateExitStatus) {
  const std::string schema_file = file(
      "s.json",
      R"({"type":"object","required":["a","b"],"properties":{"a":{"type":"number"},"b":{}},"additionalProperties":false})");
  CliRun invalid = schema({"validate", "--schema", schema_file, file("d.json", R"({"a":"x","c":1})")});
  EXPECT_EQ(invalid.status, 1) << invalid.err;
  // Each error prints as location, tab, message, then a count line; here the data misses b, has a
  // string where a number is required, and has an extra c.
  EXPECT_EQ(invalid.out,
            "root\tMissing required property \"b\"\na\tExpected type number, got string\n"
            "root\tAdditional property \"c\" is not allowed\n3 errors found\n");

  // Data may come from standard input; valid data gives status 0 and one line.
  CliRun valid = schema({"validate", "--schema", schema_file}, R"({"a":1,"b":2})");
  EXPECT_EQ(valid.status, 0) << valid.err;
  EXPECT_EQ(valid.out, "Valid JSON\n");

  CliRun bad_data = schema({"validate", "--schema", schema_file, file("bad.json", "{")});
  EXPECT_EQ(bad_data.status, 1) << bad_data.err;
  // Data that cannot be parsed counts as one error at root with status 1, not as a usage error.
  EXPECT_EQ(bad_data.out, "root\tInvalid JSON: Cannot parse the JSON content\n1 error found\n");

  // Leaving out --schema or naming a missing schema file is a usage error, status 2.
  EXPECT_EQ(schema({"validate", schema_file}).status, 2);
  EXPECT_EQ(schema({"validate", "--schema", dir_ + "/missing", schema_file}).status, 2);
}

TEST_F(SchemaCli, ValidateReferencesAndFormats) {
  // The definition refers to a built-in library schema, and items reach it through a local
  // `#/definitions` pointer, so both kinds of reference are resolved without reading anything
  // else.
  const std::string schema_file = file(
      "refs.json",
      R"({"definitions":{"user":{"$ref":"quillon:schema-library/rest-api-user"}},"type":"array",)"
      R"("items":{"$ref":"#/definitions/user"},"contains":{"properties":{"email":{"format":"email"}}}})");
  const std::string data = file("users.json", R"([{"id":1,"username":"jo","email":"not-an-address"}])");
  CliRun plain = schema({"validate", "--schema", schema_file, data});
  EXPECT_EQ(plain.status, 1) << plain.err;
  // Without --formats the email is not checked, so the contains clause, which tests only the email
  // format, is met and only the username length fails.
  EXPECT_EQ(plain.out, "root[0].username\tString length must be >= 3\n1 error found\n");
  // With --formats the email fails, no item then matches contains, and the count rises to 3.
  CliRun formats = schema({"validate", "--schema", schema_file, "--formats", data});
  EXPECT_EQ(formats.status, 1) << formats.err;
  EXPECT_EQ(formats.out,
            "root[0].username\tString length must be >= 3\nroot[0].email\tString must be a valid email\n"
            "root\tArray must contain an item matching contains\n3 errors found\n");

  // A reference to a schema elsewhere is reported as one error and never fetched.
  CliRun remote = schema({"validate", "--schema", file("remote.json", R"({"$ref":"https://example.com/s.json"})")}, "1");
  EXPECT_EQ(remote.status, 1) << remote.err;
  EXPECT_EQ(remote.out,
            "root\tCannot resolve $ref \"https://example.com/s.json\": schemas at other addresses are never fetched\n"
            "1 error found\n");
}

TEST_F(SchemaCli, GenerateMockAndLibrary) {
  CliRun generated = schema({"generate", file("d.json", R"({"a":null,"b":[1,2.5]})")});
  EXPECT_EQ(generated.status, 0) << generated.err;
  // The null property is left out of both properties and required, and an array holding 1 and 2.5
  // gives anyOf integer and number.
  EXPECT_EQ(generated.out,
            "{\n  \"type\": \"object\",\n  \"properties\": {\n    \"b\": {\n      \"type\": \"array\",\n"
            "      \"items\": {\n        \"anyOf\": [\n          {\n            \"type\": \"integer\"\n          },\n"
            "          {\n            \"type\": \"number\"\n          }\n        ]\n      }\n    }\n  },\n"
            "  \"required\": [\n    \"b\"\n  ]\n}\n");
  EXPECT_EQ(schema({"generate", file("bad.json", "[")}).status, 1);

  const std::string schema_file = file("s.json", R"({"type":"object","properties":{"id":{"type":"integer"}}})");
  // With a fixed seed the rows are repeatable; the same count and seed with the schema on standard
  // input and no --profile give the same rows.
  CliRun rows = schema({"mock", "--profile", "users", "--count", "4", "--seed", "42", schema_file});
  EXPECT_EQ(rows.status, 0) << rows.err;
  EXPECT_EQ(rows.out,
            "[\n  {\n    \"id\": 88\n  },\n  {\n    \"id\": 222\n  },\n  {\n    \"id\": 25\n  },\n  {\n    \"id\": 118\n  }\n]\n");
  EXPECT_EQ(schema({"mock", "--count", "4", "--seed", "42"}, read_file(schema_file)).out, rows.out);
  // A count that is not a number is a usage error, and a schema that is a bare number is refused
  // with status 1.
  EXPECT_EQ(schema({"mock", "--count", "x", schema_file}).status, 2);
  CliRun no_schema = schema({"mock", file("n.json", "5")});
  EXPECT_EQ(no_schema.status, 1);
  EXPECT_EQ(no_schema.err, "Provide a valid schema first\n");

  CliRun library = schema({"library"});
  EXPECT_EQ(library.status, 0) << library.err;
  // The library lists a group name on its own line with entries indented two spaces as name, tab,
  // description; a named entry prints its schema, an unknown name gives status 1 and an unknown
  // subcommand status 2.
  EXPECT_EQ(library.out.substr(0, 4), "AWS\n");
  EXPECT_NE(library.out.find("  REST API Product\tCommon product object schema for e-commerce APIs\n"), std::string::npos);
  EXPECT_EQ(schema({"library", "Stripe Customer"}).out.substr(0, 2), "{\n");
  EXPECT_EQ(schema({"library", "nope"}).status, 1);
  EXPECT_EQ(schema({"frobnicate"}).status, 2);
}

}  // namespace
