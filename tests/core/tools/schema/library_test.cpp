/*
 * Checks the built-in schema library: its seven entries and their category order, the text and
 * load message produced for an entry, and how each schema validates sample data. Entries are found
 * by display name through find_library_schema. Their schema text comes from library_schema_text.
 * validate_texts then runs data against that text, or against a wrapper that reaches the entry
 * only through its library address. Expected errors are written as path and message joined by a
 * colon, in the order the validator reports them.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>

#include "core/document/parse.h"
#include "core/document/write.h"
#include "core/tools/schema/library.h"
#include "core/tools/schema/validate.h"

namespace quillon {
namespace {

TEST(LibraryTest, SevenSchemasInCategoryOrder) {
  std::vector<std::string> names, categories;
  for (const auto& entry : schema_library()) {
    names.emplace_back(entry.name);
    categories.emplace_back(entry.category);
    auto parsed = parse_json(entry.schema);
    ASSERT_TRUE(parsed.ok()) << entry.name;
    // type first, then properties, then required.
    const Document& doc = parsed.value();
    // Every schema must be an object with exactly three top-level keys, and the next three checks
    // pin their order, so adding or reordering keys fails here.
    ASSERT_EQ(doc.size(doc.root()), 3u) << entry.name;
    EXPECT_EQ(doc.key(doc.root(), 0), "type");
    EXPECT_EQ(doc.key(doc.root(), 1), "properties");
    EXPECT_EQ(doc.key(doc.root(), 2), "required");
  }
  // Entries must come in this fixed order, grouped so that all entries of one category sit next to
  // each other.
  EXPECT_EQ(names, (std::vector<std::string>{"AWS S3 Bucket", "AWS Lambda Function", "Google Cloud Storage",
                                             "Stripe Payment Intent", "Stripe Customer", "REST API User",
                                             "REST API Product"}));
  EXPECT_EQ(categories, (std::vector<std::string>{"AWS", "AWS", "Google Cloud", "Stripe", "Stripe", "Common", "Common"}));
  // The category list holds each category once, in the order in which it first appears among the
  // entries above.
  std::vector<std::string> order(schema_library_categories().begin(), schema_library_categories().end());
  EXPECT_EQ(order, (std::vector<std::string>{"AWS", "Google Cloud", "Stripe", "Common"}));
}

TEST(LibraryTest, LoadedTextAndMessage) {
  const LibrarySchema* s3 = find_library_schema("AWS S3 Bucket");
  ASSERT_NE(s3, nullptr);
  EXPECT_EQ(s3->description, "Schema for AWS S3 bucket configuration");
  EXPECT_EQ(library_loaded_message(*s3), "Loaded AWS S3 Bucket schema");
  const std::string text = library_schema_text(*s3);
  // Expected opening of the pretty-printed text: two-space indentation, one member per line, and a
  // bucket name limited to 3 through 63 characters.
  const std::string start =
      "{\n  \"type\": \"object\",\n  \"properties\": {\n    \"BucketName\": {\n      \"type\": \"string\",\n"
      "      \"minLength\": 3,\n      \"maxLength\": 63\n    },\n";
  EXPECT_EQ(text.substr(0, start.size()), start);
  // Lookup is by exact display name, and an unknown name yields a null pointer rather than an
  // error.
  EXPECT_EQ(find_library_schema("nope"), nullptr);
}

TEST(LibraryTest, SchemasValidateTypicalData) {
  struct Case {
    const char* name;
    const char* data;
    std::vector<std::string> errors;
  };
  // Each case breaks one or more rules of its schema, and its errors must match exactly. Array
  // items carry an index in the path, as in payment_method_types[1]. Nested members are joined
  // with a dot, as in metadata.k. A missing required property is reported at root.
  const Case cases[] = {
      {"AWS S3 Bucket", R"({"BucketName":"ab","Region":"eu-west-1"})", {"BucketName: String length must be >= 3"}},
      {"AWS Lambda Function", R"({"FunctionName":"f","Runtime":"ruby","Handler":"h","MemorySize":64})",
       {R"(Runtime: Value must be one of: "nodejs18.x", "python3.9", "java11", "go1.x")",
        "MemorySize: Value must be >= 128"}},
      {"Google Cloud Storage", R"({"name":"b"})", {R"(root: Missing required property "location")"}},
      {"Stripe Payment Intent", R"({"amount":100,"currency":"USD","payment_method_types":["card","cash"]})",
       {"currency: String must match pattern ^[a-z]{3}$",
        R"(payment_method_types[1]: Value must be one of: "card", "us_bank_account", "sepa_debit")"}},
      {"Stripe Customer", R"({"email":"a@b.c","metadata":{"k":1}})", {"metadata.k: Expected type string, got number"}},
      {"REST API User", R"({"id":1,"username":"bob","email":"b@x","age":151})", {"age: Value must be <= 150"}},
      {"REST API Product", R"({"id":"p1","name":"","price":-1,"currency":"EUR","tags":["a",2]})",
       {"name: String length must be >= 1", "price: Value must be >= 0", "tags[1]: Expected type string, got number"}},
  };
  for (const auto& c : cases) {
    const LibrarySchema* entry = find_library_schema(c.name);
    ASSERT_NE(entry, nullptr) << c.name;
    auto result = validate_texts(c.data, library_schema_text(*entry));
    ASSERT_TRUE(result.has_value());
    std::vector<std::string> lines;
    for (const auto& e : result->errors) lines.push_back(e.path + ": " + e.message);
    EXPECT_EQ(lines, c.errors) << c.name;
  }
}

// Each schema accepts a full example of what it describes, both loaded as
// the schema and reached from another schema by its library address.
TEST(LibraryTest, SchemasAcceptTheirOwnExamples) {
  const std::pair<const char*, const char*> examples[] = {
      {"AWS S3 Bucket", R"({"BucketName":"my-logs","Region":"eu-west-1","Versioning":true,"Encryption":false})"},
      {"AWS Lambda Function",
       R"({"FunctionName":"resize","Runtime":"python3.9","Handler":"app.handler","MemorySize":512,"Timeout":30})"},
      {"Google Cloud Storage", R"({"name":"media","location":"EU","storageClass":"NEARLINE","versioning":true})"},
      {"Stripe Payment Intent",
       R"({"amount":1999,"currency":"eur","payment_method_types":["card","sepa_debit"],"metadata":{"order":"A1"}})"},
      {"Stripe Customer",
       R"({"email":"jo@example.com","name":"Jo","phone":"+31 20 123","description":"vip","metadata":{"tier":"gold"}})"},
      {"REST API User",
       R"({"id":7,"username":"jo_doe","email":"jo@example.com","firstName":"Jo","lastName":"Doe","age":41,"active":true})"},
      {"REST API Product",
       R"({"id":"p-1","name":"Lamp","price":19.99,"currency":"EUR","description":"Desk lamp","inStock":true,"tags":["home"]})"},
  };
  // Ties the example table to the library size, so a schema added without an example fails here.
  ASSERT_EQ(std::size(examples), schema_library().size());
  for (const auto& [name, data] : examples) {
    const LibrarySchema* entry = find_library_schema(name);
    ASSERT_NE(entry, nullptr) << name;
    auto direct = validate_texts(data, library_schema_text(*entry), ValidationOptions{true});
    ASSERT_TRUE(direct.has_value());
    EXPECT_TRUE(direct->valid) << name << ": " << (direct->errors.empty() ? "" : direct->errors[0].message);
    // The wrapper refers to the entry only by library address, so the data is put in brackets to
    // form a one-element array.
    const std::string wrapper = R"({"type":"array","items":{"$ref":")" + library_schema_address(*entry) + "\"}}";
    auto through = validate_texts(std::string("[") + data + "]", wrapper, ValidationOptions{true});
    ASSERT_TRUE(through.has_value());
    EXPECT_TRUE(through->valid) << name << " through " << wrapper << ": "
                                << (through->errors.empty() ? "" : through->errors[0].message);
    // And the reference is really followed.
    auto wrong = validate_texts("[{}]", wrapper);
    ASSERT_TRUE(wrong.has_value());
    EXPECT_FALSE(wrong->valid) << name;
  }
  // An address is a fixed prefix followed by the display name lowercased, with spaces turned into
  // hyphens.
  EXPECT_EQ(library_schema_address(*find_library_schema("AWS S3 Bucket")), "quillon:schema-library/aws-s3-bucket");
}

}  // namespace
}  // namespace quillon
