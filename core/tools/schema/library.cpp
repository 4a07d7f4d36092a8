/*
 * Holds the built-in schema library as a constant table of seven entries whose texts are string
 * literals, and answers lookups over it. The category list is kept separately in display order.
 * library_schema_text reformats an entry's compact JSON for the tab, and library_schema_address
 * derives the $ref address from the entry name.
 */
#include "core/tools/schema/library.h"

#include <array>

#include "core/document/parse.h"
#include "core/document/write.h"

namespace quillon {

namespace {

// The entries are grouped in the same category order as kCategories.
constexpr std::array<LibrarySchema, 7> kLibrary{{
    {"AWS S3 Bucket", "Schema for AWS S3 bucket configuration", "AWS",
     R"({"type":"object","properties":{"BucketName":{"type":"string","minLength":3,"maxLength":63},)"
     R"("Region":{"type":"string"},"Versioning":{"type":"boolean"},"Encryption":{"type":"boolean"}},)"
     R"("required":["BucketName","Region"]})"},
    {"AWS Lambda Function", "Schema for AWS Lambda function configuration", "AWS",
     R"({"type":"object","properties":{"FunctionName":{"type":"string"},)"
     R"("Runtime":{"type":"string","enum":["nodejs18.x","python3.9","java11","go1.x"]},)"
     R"("Handler":{"type":"string"},"MemorySize":{"type":"integer","minimum":128,"maximum":10240},)"
     R"("Timeout":{"type":"integer","minimum":1,"maximum":900}},)"
     R"("required":["FunctionName","Runtime","Handler"]})"},
    {"Google Cloud Storage", "Schema for Google Cloud Storage bucket", "Google Cloud",
     R"({"type":"object","properties":{"name":{"type":"string"},"location":{"type":"string"},)"
     R"("storageClass":{"type":"string","enum":["STANDARD","NEARLINE","COLDLINE","ARCHIVE"]},)"
     R"("versioning":{"type":"boolean"}},"required":["name","location"]})"},
    {"Stripe Payment Intent", "Schema for Stripe payment intent", "Stripe",
     R"({"type":"object","properties":{"amount":{"type":"integer","minimum":1},)"
     R"("currency":{"type":"string","pattern":"^[a-z]{3}$"},)"
     R"("payment_method_types":{"type":"array","items":{"type":"string","enum":["card","us_bank_account","sepa_debit"]}},)"
     R"("metadata":{"type":"object","additionalProperties":{"type":"string"}}},)"
     R"("required":["amount","currency"]})"},
    {"Stripe Customer", "Schema for Stripe customer object", "Stripe",
     R"({"type":"object","properties":{"email":{"type":"string","format":"email"},"name":{"type":"string"},)"
     R"("phone":{"type":"string"},"description":{"type":"string"},)"
     R"("metadata":{"type":"object","additionalProperties":{"type":"string"}}},"required":["email"]})"},
    {"REST API User", "Common user object schema for REST APIs", "Common",
     R"({"type":"object","properties":{"id":{"type":"integer"},)"
     R"("username":{"type":"string","minLength":3,"maxLength":30},"email":{"type":"string","format":"email"},)"
     R"("firstName":{"type":"string"},"lastName":{"type":"string"},)"
     R"("age":{"type":"integer","minimum":0,"maximum":150},"active":{"type":"boolean"}},)"
     R"("required":["id","username","email"]})"},
    {"REST API Product", "Common product object schema for e-commerce APIs", "Common",
     R"({"type":"object","properties":{"id":{"type":"string"},"name":{"type":"string","minLength":1},)"
     R"("price":{"type":"number","minimum":0},"currency":{"type":"string","pattern":"^[A-Z]{3}$"},)"
     R"("description":{"type":"string"},"inStock":{"type":"boolean"},)"
     R"("tags":{"type":"array","items":{"type":"string"}}},"required":["id","name","price"]})"},
}};

constexpr std::array<std::string_view, 4> kCategories{"AWS", "Google Cloud", "Stripe", "Common"};

}  // namespace

// The span views the static table, so the entries and their texts live for the whole program.
std::span<const LibrarySchema> schema_library() { return kLibrary; }

std::span<const std::string_view> schema_library_categories() { return kCategories; }

const LibrarySchema* find_library_schema(std::string_view name) {
  // A linear scan with an exact, case-sensitive match; the first entry with the name wins, and an
  // unknown name gives nullptr.
  for (const auto& entry : kLibrary)
    if (entry.name == name) return &entry;
  return nullptr;
}

std::string library_schema_text(const LibrarySchema& entry) {
  auto parsed = parse_json(entry.schema);
  // The texts are fixed and tested; a failure here is a programming error.
  if (!parsed.ok()) return std::string(entry.schema);
  return write_json(parsed.value(), parsed.value().root(), Layout::Indented);
}

std::string library_schema_address(const LibrarySchema& entry) {
  std::string address = "quillon:schema-library/";
  // gap records that other characters were seen since the last kept one, and first suppresses a
  // hyphen before any letter or digit, so leading and trailing separators vanish. "AWS S3 Bucket"
  // gives aws, gap, s3, gap, bucket: aws-s3-bucket.
  bool gap = false, first = true;
  for (char c : entry.name) {
    // Only ASCII letters are lowered; any other byte, non-ASCII included, counts as a separator.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      if (gap && !first) address += '-';
      gap = false;
      first = false;
      address += c;
    } else {
      gap = true;
    }
  }
  // A name with no letter or digit gives the bare prefix.
  return address;
}

std::string library_loaded_message(const LibrarySchema& entry) {
  return "Loaded " + std::string(entry.name) + " schema";
}

}  // namespace quillon
