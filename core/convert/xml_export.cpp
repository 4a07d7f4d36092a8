// XML export: members become elements, arrays repeat their element, every
// element indented two spaces per depth. Text content is written as it is
// (escaped, never re-indented), and member names that are not XML names are
// made into names.
#include <string>
#include <vector>

#include "core/convert/export.h"
#include "core/convert/export_parts.h"
#include "core/document/write.h"

namespace quillon {

namespace {

// Written on its own first line by both write_xml_export and xml_for_unparsed.
constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Escapes all five predefined entities, quotes included, for scalar strings; xml_for_unparsed has
// its own loop that leaves quotes alone.
void append_escaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
}

// True for code points that may begin an XML name, ':' and '_' included; ASCII digits, '-' and '.'
// are accepted only by is_name_char.
bool is_name_start(std::uint32_t c) {
  return c == ':' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6) ||
         (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
         (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
         (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
         (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool is_name_char(std::uint32_t c) {
  return is_name_start(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
         (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

}  // namespace

// A code point that cannot appear in a name becomes '_', and a first code point that may continue
// but not start a name gets '_' in front: "1st" gives "_1st", "a b" gives "a_b", and an empty key
// gives "_".
std::string xml_element_name(std::string_view key) {
  std::string name;
  name.reserve(key.size() + 1);
  bool first = true;
  for (std::size_t i = 0; i < key.size();) {
    CodePoint cp = decode_code_point(key, i);
    if (first && !is_name_start(cp.value) && is_name_char(cp.value)) name += '_';
    if (is_name_char(cp.value)) name.append(key.substr(i, cp.length));
    else name += '_';
    first = false;
    i += cp.length;
  }
  if (name.empty()) name = "_";
  return name;
}

// The unparsed text goes inside one root element, escaped only for &, < and >.
std::string xml_for_unparsed(std::string_view text) {
  std::string out(kDeclaration);
  out += "\n<root>";
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  out += "</root>";
  return out;
}

namespace {

// Walks the document with an explicit frame stack instead of recursion, so nesting depth costs
// heap rather than call stack. Chunks in one element body are joined by newlines, with none after
// the last.
class XmlWriter {
 public:
  explicit XmlWriter(const Document& doc) : doc_(doc) {}

  // The chunks of a value written as element `name` at `depth`, into the body
  // of the innermost open element.
  void write(std::string name, NodeId node, std::size_t depth) {
    // This flag stands for the body being written into; no frame owns it, so run never pops it.
    bodies_.push_back(false);
    value(std::move(name), node, depth);
    run();
  }

  std::string out;

 private:
  struct Frame {
    NodeId node;
    std::uint32_t next;
    std::size_t depth;
    std::string name;
    bool object;
  };

  void begin_chunk() {
    if (bodies_.back()) out += '\n';
    bodies_.back() = true;
  }

  void value(std::string name, NodeId node, std::size_t depth) {
    switch (doc_.kind(node)) {
      case Kind::Null:
        begin_chunk();
        append_indent(out, depth);
        out += '<';
        out += name;
        out += " />";
        return;
      case Kind::Array:
        if (doc_.size(node) == 0) begin_chunk();
        else frames_.push_back({node, 0, depth, std::move(name), false});
        return;
      case Kind::Object:
        begin_chunk();
        append_indent(out, depth);
        out += '<';
        out += name;
        out += ">\n";
        // The object's body starts with no chunk; run pops this flag when it writes the closing
        // tag.
        bodies_.push_back(false);
        frames_.push_back({node, 0, depth, std::move(name), true});
        return;
      default:
        begin_chunk();
        append_indent(out, depth);
        out += '<';
        out += name;
        out += '>';
        scalar(node);
        out += "</";
        out += name;
        out += '>';
        return;
    }
  }

  void scalar(NodeId node) {
    switch (doc_.kind(node)) {
      case Kind::True: out += "true"; break;
      case Kind::False: out += "false"; break;
      case Kind::Number: append_number(out, doc_, node); break;
      case Kind::String: append_escaped(out, doc_.string(node)); break;
      default: break;
    }
  }

  void run() {
    while (!frames_.empty()) {
      Frame& top = frames_.back();
      if (top.next < doc_.size(top.node)) {
        // next is advanced before value() runs, because value may push a frame and leave top
        // dangling.
        const std::uint32_t i = top.next++;
        const NodeId child = doc_.child(top.node, i);
        if (top.object) {
          const std::size_t depth = top.depth + 1;
          value(xml_element_name(doc_.key(top.node, i)), child, depth);
        } else {
          value(top.name, child, top.depth);
        }
        continue;
      }
      if (top.object) {
        bodies_.pop_back();
        out += '\n';
        append_indent(out, top.depth);
        out += "</";
        out += top.name;
        out += '>';
      }
      frames_.pop_back();
    }
  }

  const Document& doc_;
  std::vector<Frame> frames_;
  std::vector<bool> bodies_;  // per open element: whether its body has a chunk yet
};

}  // namespace

// A null root becomes an empty element inside <root>, an array root is wrapped in <root> with each
// element as <item> one level in, and any other root is itself the element root, e.g. 5 gives
// <root>5</root>.
std::string write_xml_export(const Document& doc) {
  const NodeId root = doc.root();
  XmlWriter writer(doc);
  writer.out = kDeclaration;
  writer.out += '\n';
  switch (doc.kind(root)) {
    case Kind::Null: writer.out += "<root>\n<root />\n</root>"; break;
    case Kind::Array:
      writer.out += "<root>\n";
      writer.write("item", root, 1);
      writer.out += "\n</root>";
      break;
    default: writer.write("root", root, 0); break;
  }
  return std::move(writer.out);
}

}  // namespace quillon
