// The generated code for a varied sample (deep nesting, arrays of records and
// of arrays, empty arrays and records, nulls, repeated shapes, keys with
// spaces, dashes, digits, keywords, quotes, commas, line breaks and
// backquotes, and keys that collide once made identifiers) is accepted by each
// language's own compiler. A compiler that is not installed skips its check;
// Swift, whose compiler Debian does not ship, and Kotlin, whose compiler is
// slow and often missing, are also held to golden files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "core/convert/types/types.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

const std::string kFixtures = std::string(QUILLON_SOURCE_DIR) + "/tests/core/types/fixtures/";

std::string slurp(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

void spill(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string generated(TypeLanguage language) {
  auto result = generate_types_from_text(slurp(kFixtures + "varied.json"), language, "Root");
  EXPECT_TRUE(result.ok()) << result.error().message;
  return result.ok() ? result.value() : std::string();
}

bool have(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

class Scratch {
 public:
  Scratch() {
    char pattern[] = "/tmp/quillon-types-XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  ~Scratch() { fs::remove_all(dir_); }
  const fs::path& dir() const { return dir_; }

  // Runs a shell command inside the scratch folder; answers its output when it fails.
  ::testing::AssertionResult run(const std::string& command) const {
    std::string full = "cd '" + dir_.string() + "' && { " + command + "; } > log 2>&1";
    int status = std::system(full.c_str());
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << command << "\n" << slurp(dir_ / "log");
  }

 private:
  fs::path dir_;
};

TEST(TypeCompileCheck, TypeScript) {
  const std::string tsc = std::string(QUILLON_SOURCE_DIR) + "/interface/node_modules/.bin/tsc";
  if (!fs::exists(tsc)) GTEST_SKIP() << "tsc is not installed (interface packages)";
  Scratch scratch;
  spill(scratch.dir() / "types.ts", generated(TypeLanguage::TypeScript));
  EXPECT_TRUE(scratch.run("'" + tsc + "' --noEmit --strict types.ts"));
}

TEST(TypeCompileCheck, PythonImportsTheModule) {
  if (!have("python3")) GTEST_SKIP() << "python3 is not installed";
  Scratch scratch;
  spill(scratch.dir() / "generated_types.py", generated(TypeLanguage::Python));
  // Importing evaluates every annotation; nothing else may run.
  EXPECT_TRUE(scratch.run("python3 -B -c 'import generated_types as m; assert len(m.Root.__dataclass_fields__) > 40'"));
}

TEST(TypeCompileCheck, Php) {
  if (!have("php")) GTEST_SKIP() << "php is not installed";
  Scratch scratch;
  spill(scratch.dir() / "types.php", generated(TypeLanguage::Php));
  // Classes whose names differ in case only pass the lint and fail on loading.
  EXPECT_TRUE(scratch.run("php -l types.php && php types.php"));
}

TEST(TypeCompileCheck, GoVet) {
  if (!have("go")) GTEST_SKIP() << "go is not installed";
  Scratch scratch;
  spill(scratch.dir() / "types.go", generated(TypeLanguage::Go));
  std::string env = std::getenv("HOME") ? "" : "GOCACHE='" + (scratch.dir() / "cache").string() + "' ";
  EXPECT_TRUE(scratch.run(env + "go vet types.go"));
}

TEST(TypeCompileCheck, JavaOneClassPerFile) {
  if (!have("javac")) GTEST_SKIP() << "javac is not installed";
  Scratch scratch;
  // Each class, with the import written above it, goes to a file of its name.
  std::string text = generated(TypeLanguage::Java);
  std::regex head(R"((?:import [^\n]*\n\n)?public class (\w+) \{)");
  auto begin = std::sregex_iterator(text.begin(), text.end(), head);
  int files = 0;
  for (auto it = begin; it != std::sregex_iterator(); ++it) {
    auto next = std::next(it);
    std::size_t end = next == std::sregex_iterator() ? text.size() : static_cast<std::size_t>(next->position());
    spill(scratch.dir() / ((*it)[1].str() + ".java"), text.substr(it->position(), end - it->position()));
    ++files;
  }
  EXPECT_GT(files, 10);
  EXPECT_TRUE(scratch.run("javac -d classes *.java"));
}

TEST(TypeCompileCheck, CSharp) {
  if (!have("mcs")) GTEST_SKIP() << "mcs is not installed";
  Scratch scratch;
  // System.Text.Json is not part of Mono; the attribute is all the code needs.
  spill(scratch.dir() / "stub.cs",
        "namespace System.Text.Json.Serialization {\n"
        "  [System.AttributeUsage(System.AttributeTargets.Property)]\n"
        "  public sealed class JsonPropertyNameAttribute : System.Attribute {\n"
        "    public JsonPropertyNameAttribute(string name) {}\n  }\n}\n");
  // mcs stops at C# 7.2; object? is the nullable reference type of C# 8.
  std::string code = std::regex_replace(generated(TypeLanguage::CSharp), std::regex(R"(object\?)"), "object");
  spill(scratch.dir() / "types.cs", code);
  EXPECT_TRUE(scratch.run("mcs -target:library -out:types.dll types.cs stub.cs"));
}

TEST(TypeCompileCheck, Rust) {
  if (!have("rustc")) GTEST_SKIP() << "rustc is not installed";
  Scratch scratch;
  // Stand-ins for serde's derives (accepting #[serde]) and serde_json::Value.
  spill(scratch.dir() / "serde.rs",
        "extern crate proc_macro;\nuse proc_macro::TokenStream;\n"
        "#[proc_macro_derive(Serialize, attributes(serde))]\n"
        "pub fn serialize(_: TokenStream) -> TokenStream { TokenStream::new() }\n"
        "#[proc_macro_derive(Deserialize, attributes(serde))]\n"
        "pub fn deserialize(_: TokenStream) -> TokenStream { TokenStream::new() }\n");
  spill(scratch.dir() / "serde_json.rs", "pub enum Value {}\n");
  spill(scratch.dir() / "types.rs", generated(TypeLanguage::Rust));
  EXPECT_TRUE(scratch.run(
      "rustc --edition 2021 --crate-type proc-macro --crate-name serde serde.rs && "
      "rustc --edition 2021 --crate-type lib --crate-name serde_json serde_json.rs && "
      "rustc --edition 2021 --crate-type lib -L . --extern serde=$(ls libserde.so) "
      "--extern serde_json=libserde_json.rlib types.rs"));
}

TEST(TypeCompileCheck, Kotlin) {
  EXPECT_EQ(generated(TypeLanguage::Kotlin), slurp(kFixtures + "varied.kt"));
  if (!have("kotlinc")) GTEST_SKIP() << "kotlinc is not installed; compared with the golden file only";
  Scratch scratch;
  spill(scratch.dir() / "Types.kt", generated(TypeLanguage::Kotlin));
  EXPECT_TRUE(scratch.run("kotlinc Types.kt -d classes"));
}

TEST(TypeCompileCheck, SwiftGolden) { EXPECT_EQ(generated(TypeLanguage::Swift), slurp(kFixtures + "varied.swift")); }

}  // namespace
}  // namespace quillon
