#pragma once
// The seven ready-made schemas of the Schema Library tab, grouped by category
// in the order the tab shows them.

#include <span>
#include <string>
#include <string_view>

namespace quillon {

struct LibrarySchema {
  std::string_view name;
  std::string_view description;
  std::string_view category;
  std::string_view schema;  // compact JSON, members in the order shown
};

std::span<const LibrarySchema> schema_library();

// The categories in display order: AWS, Google Cloud, Stripe, Common.
std::span<const std::string_view> schema_library_categories();

const LibrarySchema* find_library_schema(std::string_view name);

// The schema as the tab loads it: indented JSON.
std::string library_schema_text(const LibrarySchema& entry);

// The address other schemas use to refer to it with $ref:
// "quillon:schema-library/" + the name in lower case, each run of other
// characters one hyphen (quillon:schema-library/aws-s3-bucket).
std::string library_schema_address(const LibrarySchema& entry);

// "Loaded AWS S3 Bucket schema".
std::string library_loaded_message(const LibrarySchema& entry);

}  // namespace quillon
