/*
 * Orders declarations for the type writers and calls back into the writer's form function, which
 * appends one declaration's text to out. append_nested_first walks the member tree depth-first
 * with an explicit stack of frames and forms a record only after every declaration its members
 * introduce. append_root_first forms index 0 first, then every other index that
 * written_declarations marks, in index order.
 */
#include "core/convert/types/layout.h"

#include "core/convert/types/expression.h"

namespace quillon::types {

void append_nested_first(std::string& out, const TypeModel& model, int root,
                         const std::function<void(std::string&, int)>& form) {
  struct Frame {
    int decl;
    std::size_t member = 0;
    bool any_child = false;
  };
  // In each frame, member is the next member to inspect, and any_child records whether a nested
  // text was already appended, so an LF separates sibling texts.
  std::vector<Frame> stack{{root}};
  while (!stack.empty()) {
    Frame& frame = stack.back();
    const TypeDeclaration& decl = model.declarations[frame.decl];
    if (!decl.record) {
      form(out, frame.decl);
      stack.pop_back();
      continue;
    }
    while (frame.member < decl.members.size() && !decl.members[frame.member].introduced) ++frame.member;
    if (frame.member < decl.members.size()) {
      if (frame.any_child) out += '\n';
      frame.any_child = true;
      int child = decl.members[frame.member++].target;
      // push_back may reallocate the stack, so frame is not touched after this line. The loop
      // takes stack.back() again on its next pass.
      stack.push_back({child});  // invalidates `frame`
      continue;
    }
    // This LF is written even when the record introduced nothing, so a record's form is always
    // preceded by an LF.
    out += '\n';
    form(out, frame.decl);
    stack.pop_back();
  }
}

std::vector<bool> written_declarations(const Document& doc, const TypeModel& model) {
  std::vector<bool> written(model.declarations.size(), false);
  for (std::size_t index = 0; index < model.declarations.size(); ++index) {
    const TypeDeclaration& decl = model.declarations[index];
    if (decl.record) written[index] = true;
    for (const TypeMember& member : decl.members)
      if (names_declaration(doc, member)) written[member.target] = true;
  }
  return written;
}

void append_root_first(std::string& out, const Document& doc, const TypeModel& model,
                       const std::function<void(std::string&, int)>& form) {
  std::vector<bool> written = written_declarations(doc, model);
  // Index 0 is formed unconditionally, whatever written says, and the loop below starts at 1.
  form(out, 0);
  for (std::size_t index = 1; index < model.declarations.size(); ++index) {
    if (!written[index]) continue;
    out += '\n';
    form(out, static_cast<int>(index));
  }
}

}  // namespace quillon::types
