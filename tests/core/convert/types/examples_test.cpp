// The examples of the type generator, in every language, as exact outputs.
// Member lines and declaration forms are those of the desktop screen; where a
// language needs more to compile (imports, renames, placement) it is there too.
// Each example is fixtures/examples/NAME.json with one expected output per
// language beside it (NAME.ts, NAME.php, ...), compared byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/convert/types/types.h"

namespace quillon {
namespace {

const std::string kExamples = std::string(QUILLON_SOURCE_DIR) + "/tests/core/convert/types/fixtures/examples/";

std::string slurp(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file.good()) << "missing fixture " << path;
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

constexpr const char* kNames[] = {
    "person",          // scalars, a string array, a nested record, a null member
    "nested",          // records three deep
    "first_element",   // only the first element of an array is read
    "number_array",    // a scalar root: an array of numbers
    "number",          // a scalar root
    "null",            // a null root
    "shared_name",     // two members named address: the first declaration stands
    "camel_case",      // a camel-case key through each language's member naming
    "array_of_records",
};

void expect_examples(TypeLanguage language, const char* extension) {
  for (const char* name : kNames) {
    const std::string source = slurp(kExamples + name + ".json");
    auto generated = generate_types_from_text(source, language, "Root");
    ASSERT_TRUE(generated.ok()) << name << ": " << generated.error().message;
    EXPECT_EQ(generated.value(), slurp(kExamples + name + "." + extension)) << "example " << name << "." << extension;
  }
}

TEST(TypeExamples, TypeScript) { expect_examples(TypeLanguage::TypeScript, "ts"); }
TEST(TypeExamples, Php) { expect_examples(TypeLanguage::Php, "php"); }
TEST(TypeExamples, Python) { expect_examples(TypeLanguage::Python, "py"); }
TEST(TypeExamples, Go) { expect_examples(TypeLanguage::Go, "go"); }
TEST(TypeExamples, Java) { expect_examples(TypeLanguage::Java, "java"); }
TEST(TypeExamples, CSharp) { expect_examples(TypeLanguage::CSharp, "cs"); }
TEST(TypeExamples, Rust) { expect_examples(TypeLanguage::Rust, "rs"); }
TEST(TypeExamples, Kotlin) { expect_examples(TypeLanguage::Kotlin, "kt"); }
TEST(TypeExamples, Swift) { expect_examples(TypeLanguage::Swift, "swift"); }

}  // namespace
}  // namespace quillon
