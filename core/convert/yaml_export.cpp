// YAML export: a small writer of its own. Strings go bare where YAML reads the
// bare text back (JSON escapes stay as backslash sequences), as "|" blocks when
// they hold line breaks, and double-quoted when neither would read back.
#include <string>

#include "core/convert/export.h"
#include "core/convert/export_parts.h"
#include "core/convert/indented_tree.h"
#include "core/document/write.h"

namespace quillon {

namespace {

// Implicit keys longer than this are not read by common YAML parsers.
constexpr std::size_t kLongKey = 1000;

struct YamlState {
  // A block that did not end with a line break carries "-" (strip) so that the
  // line break after it is not read into the string; at the very end of the
  // text there is none, and the plain "|" says the same.
  std::size_t strip_at = std::string::npos;
  std::size_t strip_end = std::string::npos;
};

bool starts_with(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// Characters YAML does not accept raw (or, like U+2028, reads as a line break).
bool needs_escape(std::uint32_t c) {
  return (c < 0x20 && c != '\t' && c != '\n') || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
         c == 0xFEFF || c == 0xFFFE || c == 0xFFFF || (c >= 0xD800 && c <= 0xDFFF) || c == kInvalidCodePoint;
}

bool has_raw_unsafe(std::string_view s, bool allow_tab_and_lf) {
  for (std::size_t i = 0; i < s.size();) {
    CodePoint cp = decode_code_point(s, i);
    if (needs_escape(cp.value) || (!allow_tab_and_lf && (cp.value == '\t' || cp.value == '\n'))) return true;
    i += cp.length;
  }
  return false;
}

// The double-quoted form: JSON's escapes plus those YAML needs for characters
// it does not accept raw.
void append_quoted(std::string& out, std::string_view s) {
  static const char* hex = "0123456789abcdef";
  out += '"';
  for (std::size_t i = 0; i < s.size();) {
    CodePoint cp = decode_code_point(s, i);
    const std::uint32_t c = cp.value;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c == kInvalidCodePoint) {
          out += "\\ufffd";
        } else if (needs_escape(c)) {
          out += "\\u";
          for (int shift = 12; shift >= 0; shift -= 4) out += hex[(c >> shift) & 0xF];
        } else {
          out.append(s.substr(i, cp.length));
        }
    }
    i += cp.length;
  }
  out += '"';
}

// Whether a bare text would fail to parse, or read back as something else
// than text (nothing, a merge key) or with its edges trimmed.
bool bare_would_not_read_back(std::string_view bare) {
  if (bare.empty()) return true;
  static constexpr std::string_view kIndicators = "-?:,[]{}#&*!|>'\"%@`";
  if (kIndicators.find(bare.front()) != std::string_view::npos) return true;
  if (bare.front() == ' ' || bare.back() == ' ' || bare.back() == ':') return true;
  if (bare.find(": ") != std::string_view::npos || bare.find(" #") != std::string_view::npos) return true;
  if (bare == "null" || bare == "Null" || bare == "NULL" || bare == "~" || bare == "<<" || bare == "=") return true;
  if (starts_with(bare, "...")) return true;
  return has_raw_unsafe(bare, true);
}

void append_block(std::string& out, std::string_view s, std::size_t level, YamlState& state) {
  std::size_t trailing = 0;
  while (trailing < s.size() && s[s.size() - 1 - trailing] == '\n') ++trailing;
  std::string_view first_text = s;
  while (!first_text.empty() && first_text.front() == '\n') first_text.remove_prefix(1);
  const bool leading_space = !first_text.empty() && first_text.front() == ' ';
  out += '|';
  if (leading_space) out += '2';
  std::size_t strip_at = std::string::npos;
  if (trailing == 0) {
    strip_at = out.size();
    out += '-';
  }
  std::size_t start = 0;
  while (true) {
    std::size_t end = s.find('\n', start);
    out += '\n';
    append_indent(out, level + 1);
    out.append(s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  state.strip_at = strip_at;
  state.strip_end = out.size();
}

void yaml_scalar(std::string& out, const Document& doc, NodeId node, std::size_t level, void* context) {
  auto& state = *static_cast<YamlState*>(context);
  switch (doc.kind(node)) {
    case Kind::Null: out += "null"; return;
    case Kind::True: out += "true"; return;
    case Kind::False: out += "false"; return;
    case Kind::Number: append_number(out, doc, node); return;
    case Kind::String: break;
    default: return;
  }
  std::string_view s = doc.string(node);
  if (s.find('\n') != std::string_view::npos) {
    std::size_t trailing = 0;
    while (trailing < s.size() && s[s.size() - 1 - trailing] == '\n') ++trailing;
    std::string_view first_text = s.substr(s.find_first_not_of('\n') == std::string_view::npos ? s.size()
                                                                                                 : s.find_first_not_of('\n'));
    const bool top_level = node == doc.root();
    const bool block_reads_back = trailing <= 1 && !first_text.empty() && !has_raw_unsafe(s, true) &&
                                  !(top_level && !first_text.empty() && first_text.front() == ' ');
    if (block_reads_back) append_block(out, s, level, state);
    else append_quoted(out, s);
    return;
  }
  std::string bare = json_string(s);
  std::string_view inner = std::string_view(bare).substr(1, bare.size() - 2);
  if (bare_would_not_read_back(inner)) append_quoted(out, s);
  else out.append(inner);
}

void yaml_key(std::string& out, std::string_view key, std::size_t level, void*) {
  const bool quote = bare_would_not_read_back(key) || has_raw_unsafe(key, false);
  if (key.size() > kLongKey) {
    out += "? ";
    append_quoted(out, key);
    out += '\n';
    append_indent(out, level);
    return;
  }
  if (quote) append_quoted(out, key);
  else out.append(key);
}

}  // namespace

std::string write_yaml_export(const Document& doc) {
  YamlState state;
  IndentedStyle style{yaml_scalar, yaml_key, true, &state};
  std::string out;
  const NodeId root = doc.root();
  if (doc.kind(root) == Kind::Array && doc.size(root) > 0) {
    const std::uint32_t n = doc.size(root);
    for (std::uint32_t i = 0; i < n; ++i) {
      if (i) out += '\n';
      out += "- ";
      const NodeId element = doc.child(root, i);
      if (doc.is_container(element) && doc.size(element) > 0) {
        out += '\n';
        write_indented(out, doc, element, 1, false, style);
      } else {
        write_indented(out, doc, element, 0, true, style);
      }
    }
  } else {
    write_indented(out, doc, root, 0, false, style);
  }
  if (state.strip_at != std::string::npos && state.strip_end == out.size()) out.erase(state.strip_at, 1);
  return out;
}

}  // namespace quillon
