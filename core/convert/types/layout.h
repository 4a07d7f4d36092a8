#pragma once
// Declaration order shared by the writers that place every nested declaration
// (with its own nested declarations before it) ahead of the one that uses it.

#include <functional>
#include <string>

#include "core/convert/types/inference.h"

namespace quillon::types {

// A record's text is its nested declarations' texts joined by LF, then LF, then
// its own form; a scalar declaration's text is its form. `form` appends the
// declaration's own form. Iterative.
void append_nested_first(std::string& out, const TypeModel& model, int root,
                         const std::function<void(std::string&, int)>& form);

}  // namespace quillon::types
