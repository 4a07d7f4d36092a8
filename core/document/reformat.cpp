#include "core/document/reformat.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "core/document/json_parser.h"
#include "core/document/member_names.h"
#include "core/document/number.h"
#include "core/document/number_text.h"
#include "core/document/write_parts.h"

namespace quillon {

namespace {

using namespace writing;

// The parser's events written out as write_json lays out a Document. An
// object's members are written as they come; when it closes, the held order
// is made by moving whole members: array-index names to the front in
// numeric order, and for a repeated name the last member taken to the first
// one's place (the name's text is the same). That is rare, so the usual
// object costs one check of its names.
class Reformatter {
 public:
  Reformatter(std::string_view text, Layout layout, PodArray<char>& out, std::size_t max_output)
      : text_(text), indented_(layout == Layout::Indented), out_(out), max_output_(max_output) {
    data_ = out_.data();
    limit_ = std::min(out_.capacity(), max_output_);
  }
  // The output's size is what was written.
  void finish() {
    out_.clear();
    out_.extend(length_);
  }

  bool overflowed() const { return overflowed_; }
  Kind root() const { return root_; }

  void null_value() {
    before_value(Kind::Null);
    done(literal(room(4), "null", 4));
  }
  void boolean(bool value) {
    before_value(value ? Kind::True : Kind::False);
    done(value ? literal(room(4), "true", 4) : literal(room(5), "false", 5));
  }
  void number_short(double value, std::string_view text, bool written_as_is) {
    before_value(Kind::Number);
    char* p = room(text.size() + kMaxNumberText);
    done(written_as_is ? copy_text(p, text.data(), text.size()) : write_number_text(p, value));
  }
  void number_kept(double value, std::string_view kept_source) {
    before_value(Kind::Number);
    char* p = room(kept_source.size() + kMaxNumberText);
    CompactDecimal compact;
    if (kept_source.empty()) p = write_number_text(p, value);
    else if (compact_decimal_of(kept_source, compact)) p = write_compact_decimal(p, compact);
    else p = literal(p, kept_source.data(), kept_source.size());
    done(p);
  }
  void number_compact(const CompactDecimal& decimal) {
    before_value(Kind::Number);
    done(write_compact_decimal(room(kMaxNumberText), decimal));
  }
  void string(std::string_view wtf8) {
    before_value(Kind::String);
    done(quoted(room(string_room(wtf8.size())), wtf8));
  }
  void begin_array() { open(Kind::Array, '['); }
  void begin_object() { open(Kind::Object, '{'); }
  void end_array() { close(']'); }
  void end_object() {
    const Frame& frame = frames_.back();
    if (frame.count > 1 && !overflowed_) hold_order(frame.first_member);
    members_.resize(frame.first_member);
    close('}');
  }

  // The builder's guess at the next member name saves it looking up a name
  // it already holds; here names are only copied, so the parser scans each.
  bool likely_key(const char*, std::size_t, std::size_t&) { return false; }

  void key(std::string_view wtf8) {
    Frame& frame = frames_.back();
    const std::size_t depth = frames_.size();
    char* p = room(1 + newline_room(depth) + string_room(wtf8.size()) + 2);
    if (frame.count++) *p++ = ',';
    Member m;
    m.start = offset(p);
    if (indented_) p = newline(p, depth);
    m.name_at = offset(p);
    p = quoted(p, wtf8);
    m.name_length = offset(p) - m.name_at;
    *p++ = ':';
    if (indented_) *p++ = ' ';
    done(p);
    if (!array_index(wtf8, m.index)) m.index = kNotIndex;
    // What tells names apart quickly: the length and the first eight bytes
    // (quote included) of the written name.
    std::uint64_t head;
    std::memcpy(&head, data_ + m.name_at, 8);  // room() left more than that
    if (m.name_length < 8) head &= (std::uint64_t{1} << (8 * m.name_length)) - 1;
    m.head = head;
    members_.push_back(m);
  }

 private:
  static constexpr std::uint32_t kNotIndex = 0xFFFFFFFFu;

  struct Frame {
    bool object;
    std::uint32_t count;         // values (members) so far
    std::uint32_t first_member;  // in members_
  };
  // A member of an open object. Its text runs from `start` (after the comma
  // before it) to the comma before the next member, or to the object's end.
  struct Member {
    std::uint32_t start;
    std::uint32_t name_at;  // the written name, quotes included
    std::uint32_t name_length;
    std::uint32_t index;  // array index of the name, or kNotIndex
    std::uint64_t head;
  };

  std::string_view text_;
  bool indented_;
  PodArray<char>& out_;  // room for the output; its size is set by finish()
  std::size_t max_output_;
  char* data_;              // out_'s
  std::size_t length_ = 0;  // written
  std::size_t limit_;       // room() grows what would pass this
  bool overflowed_ = false;
  Kind root_ = Kind::Null;
  std::vector<Frame> frames_;
  std::vector<Member> members_;
  // Scratch for reordering, kept between objects.
  std::vector<std::uint32_t> first_of_;
  std::vector<std::uint32_t> last_of_;
  std::vector<std::pair<std::uint64_t, std::uint32_t>> keyed_;
  std::vector<char> moved_;

  std::uint32_t offset(const char* p) const { return static_cast<std::uint32_t>(p - data_); }

  // Room for n bytes at the end of the output; done() says how many were
  // written.
  char* room(std::size_t n) {
    if (limit_ - length_ < n) grow(n);
    return data_ + length_;
  }
  void done(char* end) { length_ = static_cast<std::size_t>(end - data_); }

  // Past max_output_ the output is given up, and its room reused.
  [[gnu::noinline]] void grow(std::size_t n) {
    if (length_ + n > max_output_) {
      overflowed_ = true;
      length_ = 0;
    }
    const std::size_t want = length_ + n;
    if (want > out_.capacity()) {
      out_.clear();
      out_.extend(length_);  // what a move must keep
      out_.reserve(std::max(std::min(out_.capacity() * 2, max_output_), want));
      data_ = out_.data();
    }
    limit_ = std::max(std::min(out_.capacity(), max_output_), want);
  }

  // n bytes of the text at `from`, copied sixteen at a time where the text
  // goes on that far: tokens are short, and a call to memcpy would cost more
  // than the copy. The room at p takes up to 15 bytes more than n, which the
  // next token overwrites.
  char* copy_text(char* p, const char* from, std::size_t n) const {
    if (n > 64 || from + n + 16 > text_.data() + text_.size()) return literal(p, from, n);
    for (std::size_t i = 0; i < n; i += 16) std::memcpy(p + i, from + i, 16);
    return p + n;
  }

  // A string literal as the writer has it. A string without escapes is a view
  // of the text, whose literal is then the writer's already: the parser lets
  // through no control characters and no surrogates, the only other bytes
  // the writer escapes.
  char* quoted(char* p, std::string_view wtf8) const {
    if (wtf8.data() >= text_.data() && wtf8.data() <= text_.data() + text_.size())
      return copy_text(p, wtf8.data() - 1, wtf8.size() + 2);
    return write_string(p, wtf8);
  }

  void before_value(Kind kind) {
    if (frames_.empty()) {
      root_ = kind;
      return;
    }
    Frame& frame = frames_.back();
    if (frame.object) return;  // key() wrote what comes before
    const std::size_t depth = frames_.size();
    char* p = room(1 + newline_room(depth));
    if (frame.count++) *p++ = ',';
    if (indented_) p = newline(p, depth);
    done(p);
  }

  void open(Kind kind, char bracket) {
    before_value(kind);
    char* p = room(1);
    *p++ = bracket;
    done(p);
    frames_.push_back({kind == Kind::Object, 0, static_cast<std::uint32_t>(members_.size())});
  }

  void close(char bracket) {
    const bool any = frames_.back().count != 0;
    frames_.pop_back();
    const std::size_t depth = frames_.size();
    char* p = room(newline_room(depth) + 1);
    if (any && indented_) p = newline(p, depth);
    *p++ = bracket;
    done(p);
  }

  std::string_view written_name(const Member& m) const { return {data_ + m.name_at, m.name_length}; }
  bool same_name(const Member& x, const Member& y) const {
    return x.head == y.head && x.name_length == y.name_length && written_name(x) == written_name(y);
  }

  // first_of_[i]: the first member with member i's name. False when every
  // name is used once.
  bool find_repeats(const Member* m, std::uint32_t count) {
    bool any = false;
    first_of_.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) first_of_[i] = i;
    if (count <= 16) {
      for (std::uint32_t i = 1; i < count; ++i) {
        for (std::uint32_t j = 0; j < i; ++j) {
          if (first_of_[j] == j && same_name(m[j], m[i])) {
            first_of_[i] = j;
            any = true;
            break;
          }
        }
      }
      return any;
    }
    keyed_.clear();
    for (std::uint32_t i = 0; i < count; ++i) keyed_.emplace_back(name_hash(written_name(m[i])), i);
    std::sort(keyed_.begin(), keyed_.end());
    for (std::size_t a = 0; a < keyed_.size();) {
      std::size_t b = a + 1;
      while (b < keyed_.size() && keyed_[b].first == keyed_[a].first) ++b;
      // Within a run of one hash, positions ascend: each member goes with the
      // first earlier one of the same name.
      for (std::size_t i = a + 1; i < b; ++i) {
        const std::uint32_t later = keyed_[i].second;
        for (std::size_t j = a; j < i; ++j) {
          const std::uint32_t earlier = keyed_[j].second;
          if (first_of_[earlier] == earlier && written_name(m[earlier]) == written_name(m[later])) {
            first_of_[later] = earlier;
            any = true;
            break;
          }
        }
      }
      a = b;
    }
    return any;
  }

  void hold_order(std::uint32_t first) {
    const Member* m = members_.data() + first;
    const auto count = static_cast<std::uint32_t>(members_.size() - first);
    // Index names must lead, ascending; then the order of appearance holds.
    bool reorder = false;
    bool other_seen = false;
    std::uint32_t last_index = 0;
    bool index_seen = false;
    for (std::uint32_t i = 0; i < count; ++i) {
      if (m[i].index == kNotIndex) {
        other_seen = true;
        continue;
      }
      if (other_seen || (index_seen && m[i].index <= last_index)) reorder = true;
      last_index = m[i].index;
      index_seen = true;
    }
    const bool repeats = find_repeats(m, count);
    if (reorder || repeats) rewrite(m, count);
  }

  // Writes the members again in held order, each name once with its last value.
  void rewrite(const Member* m, std::uint32_t count) {
    const std::uint32_t base = m[0].start;
    const auto end = static_cast<std::uint32_t>(length_);
    auto span_end = [&](std::uint32_t i) { return i + 1 < count ? m[i + 1].start - 1 : end; };
    last_of_.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) last_of_[first_of_[i]] = i;
    keyed_.clear();
    for (std::uint32_t i = 0; i < count; ++i)
      if (first_of_[i] == i && m[i].index != kNotIndex) keyed_.emplace_back(m[i].index, i);
    std::sort(keyed_.begin(), keyed_.end());
    for (std::uint32_t i = 0; i < count; ++i)
      if (first_of_[i] == i && m[i].index == kNotIndex) keyed_.emplace_back(0, i);

    moved_.assign(data_ + base, data_ + end);
    char* p = data_ + base;
    bool first_written = true;
    for (const auto& [unused, leader] : keyed_) {
      const std::uint32_t i = last_of_[leader];
      if (!first_written) *p++ = ',';
      first_written = false;
      const std::uint32_t from = m[i].start, to = span_end(i);
      p = literal(p, moved_.data() + (from - base), to - from);
    }
    done(p);
  }
};

}  // namespace

bool reformat_json(std::string_view text, Layout layout, PodArray<char>& out, Kind& root, std::size_t max_output) {
  out.clear();
  // Room for the usual output; pages are touched only as it is written.
  out.reserve((layout == Layout::Indented ? 2 * text.size() : text.size()) + 4096);
  // Offsets into the output are 32-bit.
  max_output = std::min<std::size_t>(max_output, 0xF0000000u);
  Reformatter writer(text, layout, out, max_output);
  parsing::JsonParser<Reformatter> parser(text, text, writer);
  if (!parser.parse() || writer.overflowed()) return false;
  writer.finish();
  root = writer.root();
  return true;
}

}  // namespace quillon
