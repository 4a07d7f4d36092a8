// TOML export: the top-level members as "key = value" lines, all nesting as
// inline tables and arrays (no table headers). Keys and strings carry the
// escapes TOML requires.
#include <string>
#include <vector>

#include "core/convert/export.h"
#include "core/document/write.h"

namespace quillon {

namespace {

void append_escape(std::string& out, unsigned char c) {
  static const char* hex = "0123456789ABCDEF";
  switch (c) {
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default:
      out += "\\u00";
      out += hex[c >> 4];
      out += hex[c & 0xF];
  }
}

bool is_control(unsigned char c) { return c < 0x20 || c == 0x7F; }

// A basic string: quotes and backslashes escaped, control characters other than tab as escapes.
void append_basic(std::string& out, std::string_view s) {
  out += '"';
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (is_control(c) && c != '\t') {
      append_escape(out, c);
    } else {
      out += ch;
    }
  }
  out += '"';
}

void append_string(std::string& out, std::string_view s) {
  if (s.find_first_of("\"\n\\") == std::string_view::npos) {
    append_basic(out, s);
    return;
  }
  // Multi-line basic string; a line break right after the opening quotes would
  // be dropped by readers, and raw carriage returns may be rewritten, so both
  // are escaped.
  out += "\"\"\"";
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char ch = s[i];
    const auto c = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (ch == '\n') {
      if (i == 0) out += "\\n";
      else out += '\n';
    } else if (is_control(c) && c != '\t') {
      append_escape(out, c);
    } else {
      out += ch;
    }
  }
  out += "\"\"\"";
}

void append_key(std::string& out, std::string_view key) {
  bool bare = !key.empty();
  for (char c : key) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) {
      bare = false;
      break;
    }
  }
  if (bare) out.append(key);
  else append_basic(out, key);
}

void append_scalar(std::string& out, const Document& doc, NodeId node) {
  switch (doc.kind(node)) {
    case Kind::Null: out += "null"; break;
    case Kind::True: out += "true"; break;
    case Kind::False: out += "false"; break;
    case Kind::Number: append_number(out, doc, node); break;
    case Kind::String: append_string(out, doc.string(node)); break;
    default: break;
  }
}

// How a container is opened and closed where it stands.
enum class Shape { Array, SpacedTable, TightTable };

class TomlWriter {
 public:
  TomlWriter(const Document& doc, std::string& out) : doc_(doc), out_(out) {}

  // An object that is a member's value: "{ a = 1 }"; an object that is an
  // element of an array holding containers: "{a = 1}"; arrays as arrays.
  void value(NodeId node, bool element_of_array) {
    begin(node, element_of_array);
    run();
  }

  void begin(NodeId node, bool element_of_array) {
    if (!doc_.is_container(node)) {
      append_scalar(out_, doc_, node);
      return;
    }
    if (doc_.size(node) == 0) {
      out_ += doc_.kind(node) == Kind::Array ? "[]" : "{}";
      return;
    }
    Shape shape = doc_.kind(node) == Kind::Array ? Shape::Array
                  : element_of_array             ? Shape::TightTable
                                                 : Shape::SpacedTable;
    out_ += shape == Shape::Array ? "[" : shape == Shape::TightTable ? "{" : "{ ";
    frames_.push_back({node, 0, shape});
  }

  void run() {
    while (!frames_.empty()) {
      Frame& top = frames_.back();
      if (top.next == doc_.size(top.node)) {
        out_ += top.shape == Shape::Array ? "]" : top.shape == Shape::TightTable ? "}" : " }";
        frames_.pop_back();
        continue;
      }
      const std::uint32_t i = top.next++;
      const NodeId node = top.node;
      if (i) out_ += ", ";
      if (top.shape != Shape::Array) {
        append_key(out_, doc_.key(node, i));
        out_ += " = ";
      }
      begin(doc_.child(node, i), top.shape == Shape::Array);
    }
  }

 private:
  struct Frame {
    NodeId node;
    std::uint32_t next;
    Shape shape;
  };
  const Document& doc_;
  std::string& out_;
  std::vector<Frame> frames_;
};

}  // namespace

std::string write_toml_export(const Document& doc) {
  std::string out;
  TomlWriter writer(doc, out);
  const NodeId root = doc.root();
  switch (doc.kind(root)) {
    case Kind::Object: {
      const std::uint32_t n = doc.size(root);
      for (std::uint32_t i = 0; i < n; ++i) {
        if (i) out += '\n';
        append_key(out, doc.key(root, i));
        out += " = ";
        writer.value(doc.child(root, i), false);
      }
      break;
    }
    case Kind::Array: {
      const std::uint32_t n = doc.size(root);
      if (n == 0) {
        out += "[]";
        break;
      }
      out += '[';
      for (std::uint32_t i = 0; i < n; ++i) {
        if (i) out += ", ";
        writer.value(doc.child(root, i), false);
      }
      out += ']';
      break;
    }
    default: append_scalar(out, doc, root); break;
  }
  return out;
}

}  // namespace quillon
