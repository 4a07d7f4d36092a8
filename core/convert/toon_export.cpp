// TOON export: the indented layout of the YAML writer with every string in
// double quotes (backslash and double quote escaped, line breaks raw).
#include <string>

#include "core/convert/export.h"
#include "core/convert/indented_tree.h"
#include "core/document/write.h"

namespace quillon {

namespace {

void append_quoted(std::string& out, std::string_view s) {
  out += '"';
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
}

void toon_scalar(std::string& out, const Document& doc, NodeId node, std::size_t, void*) {
  switch (doc.kind(node)) {
    case Kind::Null: out += "null"; return;
    case Kind::True: out += "true"; return;
    case Kind::False: out += "false"; return;
    case Kind::Number: append_number(out, doc, node); return;
    case Kind::String: append_quoted(out, doc.string(node)); return;
    default: return;
  }
}

// Keys go as they are unless a reader could not tell where they end.
void toon_key(std::string& out, std::string_view key, std::size_t, void*) {
  const bool quote = key.find_first_of(":\"\n\r") != std::string_view::npos ||
                     (!key.empty() && (key.front() == ' ' || key.back() == ' '));
  if (quote) append_quoted(out, key);
  else out.append(key);
}

}  // namespace

std::string write_toon_export(const Document& doc) {
  IndentedStyle style{toon_scalar, toon_key, false, nullptr};
  std::string out;
  const NodeId root = doc.root();
  if (doc.kind(root) == Kind::Array && doc.size(root) > 0) {
    const std::uint32_t n = doc.size(root);
    for (std::uint32_t i = 0; i < n; ++i) {
      if (i) out += "\n\n";
      write_indented(out, doc, doc.child(root, i), 0, false, style);
    }
    return out;
  }
  write_indented(out, doc, root, 0, false, style);
  return out;
}

}  // namespace quillon
