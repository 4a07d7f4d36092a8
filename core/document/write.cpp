#include "core/document/write.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/common/memory.h"
#include "core/common/pod_array.h"
#include "core/document/number_text.h"
#include "core/document/write_parts.h"

namespace quillon {

namespace {

// Output straight into the string's storage: room() makes space for a
// token's worst case, done() records how much of it was written. Writing
// through a pointer instead of appending byte by byte is most of the writer's
// speed; the string is cut to its written length at the end. With a sink,
// the output goes to a buffer that is handed on whenever it fills, so a large
// text is never held whole. The buffer is not zero-filled: the first piece,
// on the heap, costs a short text only the pages it writes; a longer text
// goes on in pieces of a quarter megabyte in a page mapping, whose huge
// pages cost one fault where small ones would cost sixty-four.
class Out {
 public:
  explicit Out(std::string& s) : s_(&s), data_(s.data()), length_(s.size()), limit_(s.size()) {}
  // `large`: the text will surely fill more than a first piece, which then
  // goes straight to the mapping.
  Out(const JsonSink& sink, bool large) : sink_(&sink), first_piece_(large ? kPiece : kFirstPiece) {}
  ~Out() {
    if (s_) s_->resize(length_);
    else if (length_) (*sink_)(std::string_view(data_, length_));
  }
  Out(const Out&) = delete;
  Out& operator=(const Out&) = delete;

  char* room(std::size_t n) {
    if (length_ + n > limit_) grow(n);
    return data_ + length_;
  }
  void done(char* end) { length_ = static_cast<std::size_t>(end - data_); }
  // Capacity for `more` bytes of a large text, touched only as it is written.
  void expect(std::size_t more) {
    if (s_ && length_ + more > s_->capacity()) move_to(length_ + more);
  }

 private:
  static constexpr std::size_t kStep = std::size_t{1} << 20;
  static constexpr std::size_t kFirstPiece = std::size_t{64} << 10;
  static constexpr std::size_t kPiece = std::size_t{256} << 10;

  void grow(std::size_t n) {
    if (sink_) {
      // Hand on what is written and go on in the buffer, or in one of the
      // token's size for a larger token (handed on by the next call).
      if (length_) (*sink_)(std::string_view(data_, length_));
      length_ = 0;
      const std::size_t piece = piece_.capacity() == 0 ? first_piece_ : kPiece;
      if (piece_.capacity() < std::max(n, piece)) {
        piece_.clear();
        piece_.reserve(std::max(n, piece));
        data_ = piece_.data();
      }
      limit_ = piece;
      return;
    }
    std::string& s = *s_;
    std::size_t need = length_ + n;
    if (need > s.capacity()) move_to(std::max(s.capacity() + s.capacity() / 2, need));
    // Zero-filling is the price of writing into a std::string; do it a
    // megabyte at a time so that the unused capacity stays untouched.
    s.resize(std::min(s.capacity(), std::max(need, length_ + kStep)));
    data_ = s.data();
    limit_ = s.size();
  }

  void move_to(std::size_t capacity) {
    std::string bigger;
    bigger.reserve(capacity);
    advise_large_buffer(bigger.data(), capacity);
    bigger.append(data_, length_);
    s_->swap(bigger);
    data_ = s_->data();
  }

  std::string* s_ = nullptr;
  const JsonSink* sink_ = nullptr;
  PodArray<char> piece_;  // the sink's buffer; only its capacity is used
  std::size_t first_piece_ = 0;
  char* data_ = nullptr;
  std::size_t length_ = 0;
  std::size_t limit_ = 0;  // room() grows (or hands on) what would pass this
};

// Which bytes a string literal cannot hold as they are: 1 for quote,
// backslash and control characters, 2 for 0xED (the lead byte of a WTF-8
// surrogate, which only unpaired surrogates can produce here).
constexpr auto kSpecial = [] {
  struct Table {
    unsigned char v[256] = {};
  } t;
  for (int c = 0; c < 0x20; ++c) t.v[c] = 1;
  t.v[static_cast<unsigned char>('"')] = 1;
  t.v[static_cast<unsigned char>('\\')] = 1;
  t.v[0xED] = 2;
  return t;
}();

const char kHex[] = "0123456789abcdef";

char* u_escape(char* p, unsigned code) {
  p[0] = '\\';
  p[1] = 'u';
  p[2] = kHex[(code >> 12) & 15];
  p[3] = kHex[(code >> 8) & 15];
  p[4] = kHex[(code >> 4) & 15];
  p[5] = kHex[code & 15];
  return p + 6;
}

// Offset of the first byte among the next 16 that kSpecial marks (16 when none).
inline unsigned plain_run16(const unsigned char* s) {
#if defined(__SSE2__)
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x1F)), v);
  __m128i special = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')),
                                               _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))),
                                 _mm_or_si128(control, _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xED)))));
  unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(special));
  return mask ? static_cast<unsigned>(__builtin_ctz(mask)) : 16u;
#else
  for (unsigned i = 0; i < 16; ++i)
    if (kSpecial.v[s[i]]) return i;
  return 16;
#endif
}

}  // namespace

namespace writing {

char* write_string(char* p, std::string_view text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  *p++ = '"';
  std::size_t i = 0;
  for (;;) {
    // Copy plain runs 16 bytes at a time; the copy may run past the special
    // byte, which the code below then overwrites.
    while (n - i >= 16) {
      std::memcpy(p, s + i, 16);
      unsigned run = plain_run16(s + i);
      p += run;
      i += run;
      if (run < 16) break;
    }
    while (i < n && !kSpecial.v[s[i]]) *p++ = static_cast<char>(s[i++]);
    if (i >= n) break;
    unsigned char c = s[i];
    switch (c) {
      case '"': p[0] = '\\'; p[1] = '"'; p += 2; ++i; break;
      case '\\': p[0] = '\\'; p[1] = '\\'; p += 2; ++i; break;
      case '\b': p[0] = '\\'; p[1] = 'b'; p += 2; ++i; break;
      case '\f': p[0] = '\\'; p[1] = 'f'; p += 2; ++i; break;
      case '\n': p[0] = '\\'; p[1] = 'n'; p += 2; ++i; break;
      case '\r': p[0] = '\\'; p[1] = 'r'; p += 2; ++i; break;
      case '\t': p[0] = '\\'; p[1] = 't'; p += 2; ++i; break;
      default:
        if (c < 0x20) {
          p = u_escape(p, c);
          ++i;
        } else if (i + 2 < n && s[i + 1] >= 0xA0) {
          // A WTF-8 surrogate: only unpaired ones can be in a Document.
          p = u_escape(p, 0xD000u | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu));
          i += 3;
        } else {
          *p++ = static_cast<char>(c);  // 0xED of an ordinary character
          ++i;
        }
    }
  }
  *p++ = '"';
  return p;
}

}  // namespace writing

using namespace writing;

void append_json_string(std::string& out, std::string_view text) {
  if (text.size() <= 64) {
    char buffer[6 * 64 + 18];
    out.append(buffer, write_string(buffer, text));
    return;
  }
  Out o(out);
  o.done(write_string(o.room(string_room(text.size())), text));
}

std::string json_string(std::string_view wtf8) {
  std::string out;
  append_json_string(out, wtf8);
  return out;
}

void append_number(std::string& out, const Document& doc, NodeId node) {
  Out o(out);
  o.done(doc.write_number(o.room(doc.number_room(node)), node));
}

namespace {

void write_to(Out& o, const Document& doc, NodeId node, Layout layout) {
  if (!doc.has_value()) return;
  const bool indented = layout == Layout::Indented;
  if (node == doc.root()) {
    // Most writes are of whole documents: a first guess at the size saves
    // regrowing a large text several times.
    std::size_t guess = doc.memory_bytes();
    o.expect(indented ? guess * 2 : guess);
  }
  struct Frame {
    NodeId node;
    std::uint32_t next;
    std::uint32_t size;
    bool object;
  };
  std::vector<Frame> stack;
  NodeId current = node;
  for (;;) {
    // Write `current`; containers open a frame instead of recursing.
    switch (doc.kind(current)) {
      case Kind::Null: o.done(literal(o.room(4), "null", 4)); break;
      case Kind::True: o.done(literal(o.room(4), "true", 4)); break;
      case Kind::False: o.done(literal(o.room(5), "false", 5)); break;
      case Kind::Number: o.done(doc.write_number(o.room(doc.number_room(current)), current)); break;
      case Kind::String: {
        std::string_view text = doc.string(current);
        o.done(write_string(o.room(string_room(text.size())), text));
        break;
      }
      case Kind::Array:
      case Kind::Object: {
        const bool object = doc.kind(current) == Kind::Object;
        const std::uint32_t size = doc.size(current);
        char* p = o.room(2);
        *p++ = object ? '{' : '[';
        if (size == 0) *p++ = object ? '}' : ']';
        else stack.push_back({current, 0, size, object});
        o.done(p);
        break;
      }
    }
    // Find the next value to write, closing finished containers.
    for (;;) {
      if (stack.empty()) return;
      Frame& top = stack.back();
      if (top.next == top.size) {
        const std::size_t depth = stack.size() - 1;
        char* p = o.room(newline_room(depth) + 1);
        if (indented) p = newline(p, depth);
        *p++ = top.object ? '}' : ']';
        o.done(p);
        stack.pop_back();
        continue;
      }
      const std::size_t depth = stack.size();
      if (top.object) {
        std::string_view name = doc.key(top.node, top.next);
        char* p = o.room(1 + newline_room(depth) + string_room(name.size()) + 2);
        if (top.next > 0) *p++ = ',';
        if (indented) p = newline(p, depth);
        p = write_string(p, name);
        *p++ = ':';
        if (indented) *p++ = ' ';
        o.done(p);
      } else {
        char* p = o.room(1 + newline_room(depth));
        if (top.next > 0) *p++ = ',';
        if (indented) p = newline(p, depth);
        o.done(p);
      }
      current = doc.child(top.node, top.next++);
      break;
    }
  }
}

}  // namespace

void append_json(std::string& out, const Document& doc, NodeId node, Layout layout) {
  Out o(out);
  write_to(o, doc, node, layout);
}

void write_json_pieces(const Document& doc, NodeId node, Layout layout, const JsonSink& sink) {
  // Each value writes a few bytes at least: this many fill a first piece.
  constexpr std::size_t kManyNodes = std::size_t{32} << 10;
  Out o(sink, doc.node_count() >= kManyNodes);
  write_to(o, doc, node, layout);
}

std::string write_json(const Document& doc, NodeId node, Layout layout) {
  std::string out;
  append_json(out, doc, node, layout);
  return out;
}

}  // namespace quillon
