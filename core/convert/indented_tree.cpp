/*
 * Walks a container depth-first with an explicit stack of Frames instead of recursion, writing
 * indented "key: value" and "- " lines. Each frame keeps its node, the index of its next child and
 * its level; continues_line says whether its first line follows a "- " already written. Scalars
 * and keys go to the style's callbacks along with its context, so the writers that share this walk
 * differ only in those callbacks and in where empty values go.
 */
#include "core/convert/indented_tree.h"

#include <vector>

#include "core/convert/export_parts.h"

namespace quillon {

namespace {

// next is the index of the child to write; the frame is popped once next reaches the node's size.
struct Frame {
  NodeId node;
  std::uint32_t next;
  std::size_t level;
  bool continues_line;
};

bool is_empty_container(const Document& doc, NodeId node) {
  return doc.is_container(node) && doc.size(node) == 0;
}

void write_empty(std::string& out, const Document& doc, NodeId node) {
  out += doc.kind(node) == Kind::Array ? "[]" : "{}";
}

}  // namespace

void write_indented(std::string& out, const Document& doc, NodeId node, std::size_t level, bool continues_line,
                    const IndentedStyle& style) {
  // A scalar or an empty root writes only itself; only an empty container is indented here, while
  // a scalar callback receives the level to use.
  if (!doc.is_container(node) || doc.size(node) == 0) {
    if (!continues_line && doc.is_container(node)) append_indent(out, level);
    if (doc.is_container(node)) write_empty(out, doc, node);
    else style.scalar(out, doc, node, level, style.context);
    return;
  }
  std::vector<Frame> frames;
  frames.push_back({node, 0, level, continues_line});
  while (!frames.empty()) {
    Frame& top = frames.back();
    if (top.next == doc.size(top.node)) {
      frames.pop_back();
      continue;
    }
    const std::uint32_t i = top.next++;
    const std::size_t at = top.level;
    if (i > 0) out += '\n';
    // The first child of a frame that continues a line follows the "- " directly; [[1,2]] gives "-
    // - 1", then a newline and "  - 2".
    if (i > 0 || !top.continues_line) append_indent(out, at);
    const NodeId child = doc.child(top.node, i);
    if (doc.kind(top.node) == Kind::Array) {
      out += "- ";
      if (is_empty_container(doc, child)) write_empty(out, doc, child);
      else if (doc.is_container(child)) frames.push_back({child, 0, at + 1, true});
      else style.scalar(out, doc, child, at, style.context);
      continue;
    }
    style.key(out, doc.key(top.node, i), at, style.context);
    out += ':';
    // A null member is written as " null" without calling the scalar callback.
    if (doc.kind(child) == Kind::Null) {
      out += " null";
    } else if (is_empty_container(doc, child)) {
      if (style.empty_value_on_key_line) {
        out += ' ';
      } else {
        out += '\n';
        append_indent(out, at + 1);
      }
      write_empty(out, doc, child);
    } else if (doc.is_container(child)) {
      out += '\n';
      // A non-empty container starts on the next line, and its frame writes its own indentation
      // one level deeper.
      frames.push_back({child, 0, at + 1, false});
    } else {
      out += ' ';
      style.scalar(out, doc, child, at, style.context);
    }
  }
}

}  // namespace quillon
