// The generated code for each sample in fixtures/ is accepted by each
// language's own compiler: varied.json (deep nesting, arrays of records and of
// arrays, empty arrays and records, nulls, repeated shapes, keys with spaces,
// dashes, digits, keywords, quotes, commas, line breaks and backquotes, keys
// that collide once made identifiers), hostile.json (keys holding invisible
// and direction-changing characters, byte-order marks, line separators,
// control characters, a lone surrogate, keys that differ only by case or by
// such characters) and two API-like samples (orders.json, events.json: nested
// arrays of records, optional and null members, mixed-type arrays). A compiler
// that is not installed skips its check; Swift, whose compiler Debian does not
// ship, and Kotlin, whose compiler is slow and often missing, are also held to
// golden files.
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

const std::string kFixtures = std::string(QUILLON_SOURCE_DIR) + "/tests/core/convert/types/fixtures/";

std::string slurp(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

void spill(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

constexpr const char* kSamples[] = {"varied", "hostile", "orders", "events"};

std::string generated(TypeLanguage language, const std::string& sample) {
  auto result = generate_types_from_text(slurp(kFixtures + sample + ".json"), language, "Root");
  EXPECT_TRUE(result.ok()) << sample << ": " << result.error().message;
  return result.ok() ? result.value() : std::string();
}

// No generated text holds a character that shows nothing or turns the
// direction of text: keys keep them only as escapes.
::testing::AssertionResult free_of_hidden_characters(const std::string& text) {
  static const char* const kHidden[] = {"\xEF\xBB\xBF", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAE",
                                        "\xE2\x81\xA6", "\xE2\x80\x8F", "\xE2\x80\x8B", "\xC2\x85",
                                        "\xC2\xAD",      "\xD8\x9C",      "\x7F",           "\x01"};
  for (const char* hidden : kHidden)
    if (auto at = text.find(hidden); at != std::string::npos)
      return ::testing::AssertionFailure() << "hidden character at byte " << at << ": "
                                           << text.substr(at > 40 ? at - 40 : 0, 80);
  return ::testing::AssertionSuccess();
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

TEST(TypeCompileCheck, NoHiddenCharactersInAnyLanguage) {
  for (const auto& info : type_languages())
    for (const char* sample : kSamples)
      EXPECT_TRUE(free_of_hidden_characters(generated(info.language, sample))) << info.id << " " << sample;
}

TEST(TypeCompileCheck, TypeScript) {
  const std::string tsc = std::string(QUILLON_SOURCE_DIR) + "/interface/node_modules/.bin/tsc";
  if (!fs::exists(tsc)) GTEST_SKIP() << "tsc is not installed (interface packages)";
  Scratch scratch;
  std::string files;
  for (const char* sample : kSamples) {
    // Each file a module of its own, so that the samples' names do not meet.
    spill(scratch.dir() / (std::string(sample) + ".ts"), generated(TypeLanguage::TypeScript, sample));
    files += std::string(" ") + sample + ".ts";
  }
  EXPECT_TRUE(scratch.run("'" + tsc + "' --noEmit --strict --moduleDetection force" + files));
}

TEST(TypeCompileCheck, PythonImportsTheModule) {
  if (!have("python3")) GTEST_SKIP() << "python3 is not installed";
  for (const char* sample : kSamples) {
    Scratch scratch;
    spill(scratch.dir() / "generated_types.py", generated(TypeLanguage::Python, sample));
    // Importing evaluates every annotation; nothing else may run.
    EXPECT_TRUE(scratch.run("python3 -B -c 'import generated_types as m; assert len(m.Root.__dataclass_fields__) > 1'"))
        << sample;
  }
}

TEST(TypeCompileCheck, Php) {
  if (!have("php")) GTEST_SKIP() << "php is not installed";
  for (const char* sample : kSamples) {
    Scratch scratch;
    spill(scratch.dir() / "types.php", generated(TypeLanguage::Php, sample));
    // Classes whose names differ in case only pass the lint and fail on loading.
    EXPECT_TRUE(scratch.run("php -l types.php && php types.php")) << sample;
  }
}

TEST(TypeCompileCheck, GoVet) {
  if (!have("go")) GTEST_SKIP() << "go is not installed";
  for (const char* sample : kSamples) {
    Scratch scratch;
    spill(scratch.dir() / "types.go", generated(TypeLanguage::Go, sample));
    std::string env = std::getenv("HOME") ? "" : "GOCACHE='" + (scratch.dir() / "cache").string() + "' ";
    EXPECT_TRUE(scratch.run(env + "go vet types.go")) << sample;
  }
}

TEST(TypeCompileCheck, JavaOneClassPerFile) {
  if (!have("javac")) GTEST_SKIP() << "javac is not installed";
  for (const char* sample : kSamples) {
    Scratch scratch;
    // Each class goes to a file of its name, after the imports at the top.
    std::string text = generated(TypeLanguage::Java, sample);
    const std::size_t first = text.find("public class ");
    ASSERT_NE(first, std::string::npos) << sample;
    const std::string imports = text.substr(0, first);
    EXPECT_EQ(imports.find("public class"), std::string::npos);
    std::regex head(R"(public class (\w+) \{)");
    auto begin = std::sregex_iterator(text.begin(), text.end(), head);
    int files = 0;
    for (auto it = begin; it != std::sregex_iterator(); ++it) {
      auto next = std::next(it);
      std::size_t end = next == std::sregex_iterator() ? text.size() : static_cast<std::size_t>(next->position());
      spill(scratch.dir() / ((*it)[1].str() + ".java"), imports + text.substr(it->position(), end - it->position()));
      ++files;
    }
    EXPECT_GT(files, 1) << sample;
    // Imports stand only at the top.
    EXPECT_EQ(text.find("import ", first), std::string::npos) << sample;
    EXPECT_TRUE(scratch.run("javac -d classes *.java")) << sample;
  }
}

TEST(TypeCompileCheck, CSharp) {
  if (!have("mcs")) GTEST_SKIP() << "mcs is not installed";
  for (const char* sample : kSamples) {
    Scratch scratch;
    // System.Text.Json is not part of Mono; the attribute is all the code needs.
    spill(scratch.dir() / "stub.cs",
          "namespace System.Text.Json.Serialization {\n"
          "  [System.AttributeUsage(System.AttributeTargets.Property)]\n"
          "  public sealed class JsonPropertyNameAttribute : System.Attribute {\n"
          "    public JsonPropertyNameAttribute(string name) {}\n  }\n}\n");
    // mcs stops at C# 7.2; object? is the nullable reference type of C# 8.
    std::string code = std::regex_replace(generated(TypeLanguage::CSharp, sample), std::regex(R"(object\?)"), "object");
    spill(scratch.dir() / "types.cs", code);
    EXPECT_TRUE(scratch.run("mcs -target:library -out:types.dll types.cs stub.cs")) << sample;
  }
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
  ASSERT_TRUE(scratch.run(
      "rustc --edition 2021 --crate-type proc-macro --crate-name serde serde.rs && "
      "rustc --edition 2021 --crate-type lib --crate-name serde_json serde_json.rs"));
  for (const char* sample : kSamples) {
    spill(scratch.dir() / (std::string(sample) + ".rs"), generated(TypeLanguage::Rust, sample));
    EXPECT_TRUE(scratch.run("rustc --edition 2021 --crate-type lib -L . --extern serde=$(ls libserde.so) "
                            "--extern serde_json=libserde_json.rlib " +
                            std::string(sample) + ".rs"))
        << sample;
  }
}

TEST(TypeCompileCheck, Kotlin) {
  for (const char* sample : kSamples)
    EXPECT_EQ(generated(TypeLanguage::Kotlin, sample), slurp(kFixtures + sample + ".kt")) << sample;
  if (!have("kotlinc")) GTEST_SKIP() << "kotlinc is not installed; compared with the golden files only";
  // One compiler run (it takes long to start): each sample in a package of its own.
  Scratch scratch;
  std::string files;
  for (const char* sample : kSamples) {
    spill(scratch.dir() / (std::string(sample) + ".kt"),
          "package " + std::string(sample) + "\n\n" + generated(TypeLanguage::Kotlin, sample));
    files += std::string(" ") + sample + ".kt";
  }
  EXPECT_TRUE(scratch.run("kotlinc" + files + " -d classes"));
}

TEST(TypeCompileCheck, SwiftGolden) {
  for (const char* sample : kSamples)
    EXPECT_EQ(generated(TypeLanguage::Swift, sample), slurp(kFixtures + sample + ".swift")) << sample;
}

}  // namespace
}  // namespace quillon
