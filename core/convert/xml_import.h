#pragma once

#include <string_view>

#include "core/document/document.h"

namespace quillon {

// XML to JSON: { rootName: element }, where an element with attributes or
// child elements is an object ("@attr" members, then children, repeated
// names gathered into arrays) and a leaf without attributes is its trimmed
// text. Not well-formed input gives { "_raw": content }. No external entity,
// DTD or network resource is ever loaded; entity expansion is bounded.
Document import_xml(std::string_view content);

}  // namespace quillon
