#pragma once

#include <string_view>

#include "core/common/result.h"
#include "core/document/document.h"

namespace quillon {

// YAML to JSON: the first document of the stream by the YAML 1.2 core schema
// (null for an empty stream). Every document must parse; repeated keys in a
// mapping and more than 100 alias expansions in a document are errors. Error
// messages name the line and column.
Result<Document> import_yaml(std::string_view content);

inline constexpr int kMaxYamlAliasExpansions = 100;

}  // namespace quillon
