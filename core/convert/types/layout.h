#pragma once
// Declaration orders shared by the writers: nested declarations ahead of the
// one that uses them, or the root first and the rest in the order claimed.

#include <functional>
#include <string>
#include <vector>

#include "core/convert/types/inference.h"
#include "core/document/document.h"

namespace quillon::types {

// A record's text is its nested declarations' texts joined by LF, then LF, then
// its own form; a scalar declaration's text is its form. `form` appends the
// declaration's own form. Iterative.
void append_nested_first(std::string& out, const TypeModel& model, int root,
                         const std::function<void(std::string&, int)>& form);

// Which declarations a root-first writer writes: every record, and a scalar
// declaration only where a member names it (elsewhere its type is spelled out).
std::vector<bool> written_declarations(const Document& doc, const TypeModel& model);

// The root's form, then the form of every other written declaration in the
// order claimed, each after an empty line. `form` appends a declaration's form.
void append_root_first(std::string& out, const Document& doc, const TypeModel& model,
                       const std::function<void(std::string&, int)>& form);

}  // namespace quillon::types
