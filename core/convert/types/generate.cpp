#include "core/common/text.h"
#include "core/convert/types/types.h"
#include "core/convert/types/writers.h"
#include "core/document/parse.h"

namespace quillon {

const std::vector<TypeLanguageInfo>& type_languages() {
  static const std::vector<TypeLanguageInfo> languages{
      {TypeLanguage::TypeScript, "typescript", "TypeScript"},
      {TypeLanguage::Php, "php", "PHP"},
      {TypeLanguage::Python, "python", "Python"},
      {TypeLanguage::Go, "go", "Go"},
      {TypeLanguage::Java, "java", "Java"},
      {TypeLanguage::CSharp, "csharp", "C#"},
      {TypeLanguage::Rust, "rust", "Rust"},
      {TypeLanguage::Kotlin, "kotlin", "Kotlin"},
      {TypeLanguage::Swift, "swift", "Swift"},
  };
  return languages;
}

std::optional<TypeLanguage> find_type_language(std::string_view id) {
  for (const auto& info : type_languages())
    if (info.id == id) return info.language;
  return std::nullopt;
}

Result<std::string> generate_types(const Document& doc, NodeId value, TypeLanguage language,
                                   std::string_view root_name) {
  switch (language) {
    case TypeLanguage::TypeScript: return types::write_typescript(doc, value, root_name);
    case TypeLanguage::Php: return types::write_php(doc, value, root_name);
    case TypeLanguage::Python: return types::write_python(doc, value, root_name);
    case TypeLanguage::Go: return types::write_go(doc, value, root_name);
    case TypeLanguage::Java: return types::write_java(doc, value, root_name);
    case TypeLanguage::CSharp: return types::write_csharp(doc, value, root_name);
    case TypeLanguage::Rust: return types::write_rust(doc, value, root_name);
    case TypeLanguage::Kotlin: return types::write_kotlin(doc, value, root_name);
    case TypeLanguage::Swift: return types::write_swift(doc, value, root_name);
  }
  return Result<std::string>::failure("Generation failed");
}

Result<std::string> generate_types_from_text(std::string_view text, TypeLanguage language,
                                             std::string_view root_name) {
  std::string_view source = trim(text);
  auto parsed = parse_json(source.empty() ? std::string_view("{}") : source);
  if (!parsed.ok()) {
    Error error = parsed.error();
    error.message = std::string(kInvalidTypesSource);
    return Result<std::string>::failure(std::move(error));
  }
  const Document& doc = parsed.value();
  return generate_types(doc, doc.root(), language, root_name);
}

}  // namespace quillon
