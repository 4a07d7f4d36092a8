#include "core/document/write.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace quillon {

namespace {

// True when any of the eight bytes needs attention in a string: a quote, a
// backslash, a control character or a lead byte of a (possibly surrogate)
// three-byte sequence 0xED.
inline bool plain8(const unsigned char* s) {
  std::uint64_t w;
  std::memcpy(&w, s, 8);
  constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
  auto has_zero = [&](std::uint64_t x) { return (x - ones) & ~x & highs; };
  std::uint64_t quote = has_zero(w ^ (ones * '"'));
  std::uint64_t backslash = has_zero(w ^ (ones * '\\'));
  std::uint64_t control = (w - ones * 0x20) & ~w & highs;
  std::uint64_t ed = has_zero(w ^ (ones * 0xED));
  return !(quote | backslash | control | ed);
}

const char kHex[] = "0123456789abcdef";

void append_u_escape(std::string& out, unsigned code) {
  char e[6] = {'\\', 'u', kHex[(code >> 12) & 15], kHex[(code >> 8) & 15], kHex[(code >> 4) & 15], kHex[code & 15]};
  out.append(e, 6);
}

void newline(std::string& out, std::size_t depth) {
  out += '\n';
  out.append(depth * 2, ' ');
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  out.reserve(out.size() + n + 2);
  out += '"';
  std::size_t run = 0, i = 0;
  while (i < n) {
    if (i + 8 <= n && plain8(s + i)) {
      i += 8;
      continue;
    }
    unsigned char c = s[i];
    const char* escape = nullptr;
    switch (c) {
      case '"': escape = "\\\""; break;
      case '\\': escape = "\\\\"; break;
      case '\b': escape = "\\b"; break;
      case '\f': escape = "\\f"; break;
      case '\n': escape = "\\n"; break;
      case '\r': escape = "\\r"; break;
      case '\t': escape = "\\t"; break;
      default: break;
    }
    if (escape) {
      out.append(text.data() + run, i - run);
      out += escape;
      run = ++i;
    } else if (c < 0x20) {
      out.append(text.data() + run, i - run);
      append_u_escape(out, c);
      run = ++i;
    } else if (c == 0xED && i + 2 < n && s[i + 1] >= 0xA0) {
      // A WTF-8 surrogate: only unpaired ones can be in a Document.
      out.append(text.data() + run, i - run);
      append_u_escape(out, 0xD000u | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu));
      run = i += 3;
    } else {
      ++i;
    }
  }
  out.append(text.data() + run, n - run);
  out += '"';
}

std::string json_string(std::string_view wtf8) {
  std::string out;
  append_json_string(out, wtf8);
  return out;
}

void append_number(std::string& out, const Document& doc, NodeId node) {
  std::string_view source = doc.number_source(node);
  if (!source.empty()) out.append(source);
  else append_number_text(out, doc.number(node));
}

void append_json(std::string& out, const Document& doc, NodeId node, Layout layout) {
  if (!doc.has_value()) return;
  const bool indented = layout == Layout::Indented;
  struct Frame {
    NodeId node;
    std::uint32_t next;
  };
  std::vector<Frame> stack;
  NodeId current = node;
  for (;;) {
    // Write `current`; containers open a frame instead of recursing.
    switch (doc.kind(current)) {
      case Kind::Null: out += "null"; break;
      case Kind::True: out += "true"; break;
      case Kind::False: out += "false"; break;
      case Kind::Number: append_number(out, doc, current); break;
      case Kind::String: append_json_string(out, doc.string(current)); break;
      case Kind::Array:
      case Kind::Object:
        if (doc.size(current) == 0) {
          out += doc.kind(current) == Kind::Array ? "[]" : "{}";
        } else {
          out += doc.kind(current) == Kind::Array ? '[' : '{';
          stack.push_back({current, 0});
        }
        break;
    }
    // Find the next value to write, closing finished containers.
    for (;;) {
      if (stack.empty()) return;
      Frame& top = stack.back();
      const bool object = doc.kind(top.node) == Kind::Object;
      if (top.next == doc.size(top.node)) {
        if (indented) newline(out, stack.size() - 1);
        out += object ? '}' : ']';
        stack.pop_back();
        continue;
      }
      if (top.next > 0) out += ',';
      if (indented) newline(out, stack.size());
      if (object) {
        append_json_string(out, doc.key(top.node, top.next));
        out += indented ? ": " : ":";
      }
      current = doc.child(top.node, top.next++);
      break;
    }
  }
}

std::string write_json(const Document& doc, NodeId node, Layout layout) {
  std::string out;
  append_json(out, doc, node, layout);
  return out;
}

}  // namespace quillon
