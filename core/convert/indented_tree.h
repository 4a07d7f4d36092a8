#pragma once
// The walk the YAML and TOON writers share: mappings as "key: value" lines,
// lists as "- " entries, two spaces per level. A container that is a list
// entry starts on the entry's line; a non-empty container that is a member's
// value starts on the next line, one level deeper.

#include <string>
#include <string_view>

#include "core/document/document.h"

namespace quillon {

struct IndentedStyle {
  // Writes a scalar (or a string of any kind) that sits in an entry at `level`.
  void (*scalar)(std::string& out, const Document& doc, NodeId node, std::size_t level, void* context);
  // Writes a member name (followed by ":" by the walker) of an entry at `level`.
  void (*key)(std::string& out, std::string_view key, std::size_t level, void* context);
  // Whether an empty container as a member's value stays on the key's line
  // ("key: []") or goes on the next line at the deeper level.
  bool empty_value_on_key_line;
  void* context;
};

// Writes `node` at `level`. With `continues_line` the first line goes on the
// current line (after "- "); otherwise it starts with its indentation.
void write_indented(std::string& out, const Document& doc, NodeId node, std::size_t level, bool continues_line,
                    const IndentedStyle& style);

}  // namespace quillon
