#pragma once

#include <string_view>

#include "core/document/document.h"

namespace quillon {

// CSV to JSON: the first record is the header; a one-column file gives an
// array of strings, any other an array of objects. Every value is a string.
// Quoted fields may hold commas, doubled quotes and line breaks (RFC 4180);
// blank lines are skipped. Never fails.
Document import_csv(std::string_view content);

}  // namespace quillon
