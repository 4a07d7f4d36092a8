/*
 * Builds the texts a row shows and copies for a value. Shown strings are walked one UTF-8 sequence
 * at a time, with white space collapsed and UTF-16 units counted against kValueTextUnits. The
 * copies rely on the JSON writer.
 */
#include "core/views/tree/tree_text.h"

#include <vector>

#include "core/common/text.h"
#include "core/document/write.h"

namespace quillon {

namespace {

// Gives the length of the sequence at `pos`: that byte plus the continuation bytes (10xxxxxx)
// after it, at most four bytes in all and never past the end of the text.
std::size_t sequence_length(std::string_view text, std::size_t pos) {
  std::size_t end = pos + 1;
  while (end < text.size() && end - pos < 4 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  return end - pos;
}

void append_shown_string(std::string& out, std::string_view text) {
  out += '"';
  std::size_t units = 0, pos = 0;
  bool in_space = false;
  while (pos < text.size()) {
    if (std::size_t space = white_space_at(text, pos)) {
      pos += space;
      // Only the first white space of a run is shown, so "a", a tab and a line break, then "b"
      // shows as "a b". A leading run also becomes one space.
      if (in_space) continue;
      in_space = true;
      if (units + 1 > kValueTextUnits) {
        out += "\xE2\x80\xA6";  // …
        break;
      }
      out += ' ';
      ++units;
      continue;
    }
    in_space = false;
    std::size_t length = sequence_length(text, pos);
    std::size_t width = utf16_units_of_lead(static_cast<unsigned char>(text[pos]));
    // The ellipsis is added as soon as the next character would pass the limit. A character two
    // units wide arriving at 199 units ends the text at 199.
    if (units + width > kValueTextUnits) {
      out += "\xE2\x80\xA6";
      break;
    }
    out.append(text.data() + pos, length);
    units += width;
    pos += length;
  }
  out += '"';
}

}  // namespace

void append_value_text(std::string& out, const Document& doc, NodeId node) {
  switch (doc.kind(node)) {
    case Kind::Null: out += "null"; break;
    case Kind::True: out += "true"; break;
    case Kind::False: out += "false"; break;
    case Kind::Number: append_number(out, doc, node); break;
    case Kind::String: append_shown_string(out, doc.string(node)); break;
    case Kind::Array:
    case Kind::Object: break;
  }
}

std::string copy_value_text(const Document& doc, NodeId node) {
  if (doc.kind(node) == Kind::String) return std::string(doc.string(node));
  return write_json(doc, node, Layout::Indented);
}

std::string copy_snippet_text(const Document& doc, NodeId node, std::string_view key_name) {
  std::string value = write_json(doc, node, Layout::Indented);
  std::string out = "{\n  ";
  append_json_string(out, key_name);
  out += ": ";
  out.reserve(out.size() + value.size() + 4);
  // Line breaks in the writer's output are layout only (strings escape
  // theirs), so each one takes the member's extra level.
  for (char c : value) {
    out += c;
    // An element written two spaces in ends up four spaces in, and the value's closing bracket
    // ends up two spaces in, under the member.
    if (c == '\n') out += "  ";
  }
  out += "\n}";
  return out;
}

std::uint64_t indentation_bytes(const Document& doc, NodeId node, std::uint32_t level, std::uint64_t limit) {
  struct Frame {
    NodeId node;
    std::uint32_t next;
    std::uint64_t level;
  };
  std::uint64_t total = 0;
  std::vector<Frame> stack;
  if (doc.size(node) > 0) stack.push_back({node, 0, level});
  while (!stack.empty() && total <= limit) {
    Frame& top = stack.back();
    // Counted once, when a frame is first seen: each member line sits at level + 1 and the closing
    // line at level. For [[1]] at level 0 this gives 2, plus 2 + 4 for the inner array, 8 in all.
    if (top.next == 0) total += 2 * top.level + doc.size(top.node) * 2 * (top.level + 1);  // closing line, members
    if (top.next == doc.size(top.node)) {
      stack.pop_back();
      continue;
    }
    NodeId child = doc.child(top.node, top.next++);
    if (doc.size(child) > 0) stack.push_back({child, 0, top.level + 1});
  }
  return total;
}

}  // namespace quillon
