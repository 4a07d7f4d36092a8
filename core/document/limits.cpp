/*
 * Checks a parsed document against the advisory limits, and validate_json_text turns a text into a
 * Validation holding either the document or a reason. document_limit_reason walks the tree depth
 * first without recursion. It keeps an explicit stack of frames, each holding a container and the
 * index of its next child, and returns at the first broken limit.
 */
#include "core/document/limits.h"

#include <vector>

#include "core/document/parse.h"

namespace quillon {

namespace {

bool disallowed_name(std::string_view name) {
  return name == "__proto__" || name == "constructor" || name == "prototype";
}

std::string with_suffix(std::string reason) { return reason.append(kLimitReasonSuffix); }

}  // namespace

std::optional<std::string> document_limit_reason(const Document& doc, NodeId root) {
  if (!doc.has_value()) return std::nullopt;
  struct Frame {
    NodeId node;
    std::uint32_t next;
  };
  // The stack never grows past the depth limit, since deeper values fail.
  std::vector<Frame> stack;
  NodeId current = root;
  for (;;) {
    // `current` sits at depth stack.size().
    if (stack.size() > kMaxDepth) return with_suffix("JSON nesting exceeds 64 levels");
    Kind kind = doc.kind(current);
    if (kind == Kind::Array) {
      if (doc.size(current) > kMaxArrayLength) return with_suffix("JSON array length exceeds 250000");
      stack.push_back({current, 0});
    } else if (kind == Kind::Object) {
      if (doc.size(current) > kMaxObjectMembers) return with_suffix("JSON object has too many keys (max 20000)");
      stack.push_back({current, 0});
    }
    for (;;) {
      if (stack.empty()) return std::nullopt;
      Frame& top = stack.back();
      // A finished container is popped and its parent resumes with its next child.
      if (top.next == doc.size(top.node)) {
        stack.pop_back();
        continue;
      }
      if (doc.kind(top.node) == Kind::Object) {
        std::string_view name = doc.key(top.node, top.next);
        // A member's name is checked as it is entered, so a disallowed name is reported before
        // anything inside its value.
        if (disallowed_name(name)) return with_suffix("Disallowed property name \"" + std::string(name) + "\"");
      }
      current = doc.child(top.node, top.next++);
      break;
    }
  }
}

Validation validate_json_text(std::string_view text) {
  Validation v;
  auto parsed = parse_json(text);
  if (!parsed.ok()) {
    // Every parse failure gives this one fixed reason; the parser's own message is not passed on.
    v.reason = kInvalidJsonReason;
    return v;
  }
  if (auto reason = document_limit_reason(parsed.value())) {
    v.reason = std::move(*reason);
    return v;
  }
  v.ok = true;
  v.document = std::move(parsed).value();
  return v;
}

}  // namespace quillon
