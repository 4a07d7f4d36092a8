#pragma once
// The document limits of the advisory validation check: depth 64, 250,000
// elements in an array, 20,000 members in an object, no member named
// __proto__, constructor or prototype. They never block anything; the
// interface shows the reason as a warning.

#include <optional>
#include <string>
#include <string_view>

#include "core/document/document.h"

namespace quillon {

inline constexpr std::size_t kMaxDepth = 64;
inline constexpr std::size_t kMaxArrayLength = 250'000;
inline constexpr std::size_t kMaxObjectMembers = 20'000;
// Texts larger than this are not checked at all.
inline constexpr std::size_t kValidationSizeCeiling = 52'428'800;

inline constexpr std::string_view kInvalidJsonReason =
    "Invalid JSON! Please check your JSON and try again. Or use the JSON Fixer to fix your JSON.";
inline constexpr std::string_view kLimitReasonSuffix =
    " Please check your JSON and try again. Or use the JSON Fixer to fix your JSON.";

// The first limit the value breaks, walking depth first in member order, as
// the full reason (suffix included); nullopt when it keeps every limit.
std::optional<std::string> document_limit_reason(const Document& doc, NodeId root = 0);

struct Validation {
  bool ok = false;
  std::string reason;  // when not ok
  Document document;   // the parsed value when ok
};

// Parses the text as it is (not trimmed) and applies the limits.
Validation validate_json_text(std::string_view text);

}  // namespace quillon
