#pragma once
// The markup notice: strings that look like HTML or script. Hand-written
// matchers, linear in the text, for the patterns
//   \0   <script[\s/>]   javascript\s*:   \bon[a-z]+\s*=
// (case-insensitive; \s is the program's wide white space).

#include <string_view>

#include "core/document/document.h"

namespace quillon {

bool contains_markup(std::string_view text);

// True when a string value (not a member name) within depth 64 of `root`
// contains markup; stops at the first hit.
bool scan_for_markup(const Document& doc, NodeId root = 0);

}  // namespace quillon
