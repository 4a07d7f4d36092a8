/*
 * Writes the parsed document back as indented JSON from its root.
 */
#include "core/convert/export.h"
#include "core/document/write.h"

namespace quillon {

std::string write_json_export(const Document& doc) { return write_json(doc, doc.root(), Layout::Indented); }

}  // namespace quillon
