#pragma once
// Typed model declarations derived from one sample JSON value, in nine target
// languages. The sample is read as it is: the first element of an array stands
// for all elements, and shapes are never merged across elements.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/result.h"
#include "core/document/document.h"

namespace quillon {

enum class TypeLanguage { TypeScript, Php, Python, Go, Java, CSharp, Rust, Kotlin, Swift };

struct TypeLanguageInfo {
  TypeLanguage language;
  std::string_view id;     // "typescript", also the editor's highlighting mode
  std::string_view label;  // "TypeScript"
};

// The nine languages in menu order.
const std::vector<TypeLanguageInfo>& type_languages();
std::optional<TypeLanguage> find_type_language(std::string_view id);

// The root name is used exactly as given (not trimmed, validated or re-cased).
// Fails only when the declarations would grow beyond what is sensible to show
// (member names nested thousands of levels deep).
Result<std::string> generate_types(const Document& doc, NodeId value, TypeLanguage language,
                                   std::string_view root_name);

// The tool screen's input rules: the text is trimmed, blank text counts as {},
// and it must parse as JSON ("Invalid JSON. Please check your JSON syntax.",
// with the parser's position).
Result<std::string> generate_types_from_text(std::string_view text, TypeLanguage language,
                                             std::string_view root_name);

inline constexpr std::string_view kInvalidTypesSource = "Invalid JSON. Please check your JSON syntax.";

}  // namespace quillon
