#include "core/convert/types/layout.h"

#include <vector>

namespace quillon::types {

void append_nested_first(std::string& out, const TypeModel& model, int root,
                         const std::function<void(std::string&, int)>& form) {
  struct Frame {
    int decl;
    std::size_t member = 0;
    bool any_child = false;
  };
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
      stack.push_back({child});  // invalidates `frame`
      continue;
    }
    out += '\n';
    form(out, frame.decl);
    stack.pop_back();
  }
}

}  // namespace quillon::types
