// The lenient engine's strings: any kind of quote (typographic, single, HTML
// entity, backslash-escaped), strings left open, inner quotes left unescaped,
// and strings joined with "+".
//
// A string that turns out to be open is read again, stopping at the first
// delimiter. Read naively, every string opening inside the first reading would
// repeat that long reading, which is quadratic on input such as a long list of
// lines each opening an apostrophe. A reading from a later opening of the same
// kind merges with the earlier one and decides every quote alike, except where
// the earlier one kept a quote as content only because its text had an
// unclosed bracket; the walk memo records those places, so a later string gets
// its answer without walking again unless such a place would decide otherwise.
#include <limits>

#include "core/repair/engine_parser.h"

namespace quillon::repair {

namespace {

constexpr std::size_t npos = std::string_view::npos;

int bracket_index(char c) {
  switch (c) {
    case '(': case ')': return 0;
    case '[': case ']': return 1;
    case '{': case '}': return 2;
    default: return -1;
  }
}

int bracket_sign(char c) {
  if (c == '(' || c == '[' || c == '{') return 1;
  if (c == ')' || c == ']' || c == '}') return -1;
  return 0;
}

// The text of one string being read, with its bracket balance.
struct StringText {
  std::string text = "\"";
  long long balance[3] = {0, 0, 0};

  void add(std::string_view piece) {
    for (char c : piece)
      if (const int sign = bracket_sign(c)) balance[bracket_index(c)] += sign;
    text += piece;
  }
  void add_code_point(char32_t c) {
    static const char* hex = "0123456789abcdef";
    switch (c) {
      case '"': add("\\\""); return;
      case '\\': add("\\\\"); return;
      case '\b': add("\\b"); return;
      case '\f': add("\\f"); return;
      case '\n': add("\\n"); return;
      case '\r': add("\\r"); return;
      case '\t': add("\\t"); return;
      default: break;
    }
    if (c < 0x20 || (c >= 0xD800 && c <= 0xDFFF)) {
      std::string escape = "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) escape += hex[(c >> shift) & 15];
      add(escape);
      return;
    }
    std::string bytes;
    append_utf8(bytes, c);
    add(bytes);
  }
  // Closes the string before its trailing spaces, which stay outside it.
  std::string closed_before_space() const {
    std::size_t k = text.size();
    while (k > 1 && text[k - 1] == ' ') --k;
    std::string out = text;
    out.insert(k, 1, '"');
    return out;
  }
};

}  // namespace

bool EngineParser::open_string(Opening& o) {
  std::size_t i = i_;
  o.escaped = false;
  o.begin = i;
  if (i < n_ && s_[i] == '\\') {
    if (quote_at(s_, i + 1).kind == QuoteKind::None) fail_character("Unexpected character", i);
    o.escaped = true;
    ++i;
  }
  const QuoteAt q = quote_at(s_, i);
  switch (q.kind) {
    case QuoteKind::Double: o.kind = OpenKind::Double; break;
    case QuoteKind::Apostrophe: o.kind = OpenKind::Apostrophe; break;
    case QuoteKind::OtherSingle: o.kind = OpenKind::OtherSingle; break;
    case QuoteKind::TypographicDouble: o.kind = OpenKind::TypographicDouble; break;
    case QuoteKind::None: {
      const Entity e = entity_at(s_, i);
      if (e.length == 0 || (e.code != '"' && e.code != '\'')) return false;
      o.kind = e.code == '"' ? OpenKind::EntityDouble : OpenKind::EntityApostrophe;
      o.content = i + e.length;
      return true;
    }
  }
  o.content = i + q.length;
  return true;
}

std::size_t EngineParser::closing_at(const Opening& o, std::size_t i) const {
  const QuoteAt q = quote_at(s_, i);
  switch (o.kind) {
    case OpenKind::Double: return q.kind == QuoteKind::Double ? 1 : 0;
    case OpenKind::Apostrophe: return q.kind == QuoteKind::Apostrophe ? 1 : 0;
    case OpenKind::OtherSingle: return is_single_like(q.kind) ? q.length : 0;
    case OpenKind::TypographicDouble: return is_double_like(q.kind) ? q.length : 0;
    case OpenKind::EntityDouble:
    case OpenKind::EntityApostrophe: {
      const Entity e = entity_at(s_, i);
      if (e.length != 0 && e.code == (o.kind == OpenKind::EntityDouble ? U'"' : U'\'')) return e.length;
      return is_double_like(q.kind) ? q.length : 0;
    }
  }
  return 0;
}

bool EngineParser::parse_string() {
  bool join = false;
  if (parse_string_once(join) == npos) return false;
  if (join) join_strings();
  return true;
}

std::size_t EngineParser::memo_index(const Opening& o) {
  return static_cast<std::size_t>(o.kind) * 2 + (o.escaped ? 1 : 0);
}

std::size_t EngineParser::parse_string_once(bool& join) {
  Opening o;
  if (!open_string(o)) return npos;
  const std::size_t mark = out_.mark();
  bool stop_at_delimiter = memo_predicts_restart(o);
  std::size_t stop_at = npos;
  for (int pass = 0;; ++pass) {
    recording_ = !stop_at_delimiter && stop_at == npos;
    rejects_.clear();
    const PassEnd end = string_pass(o, stop_at_delimiter, stop_at);
    if (end == PassEnd::Written || end == PassEnd::WrittenJoin) {
      join = end == PassEnd::WrittenJoin;
      return mark;
    }
    out_.cut_to(mark);
    if (end == PassEnd::RestartAtPosition && pass < 2) {
      stop_at = restart_comma_;
    } else {
      if (recording_) remember_walk(o, restart_until_);
      stop_at_delimiter = true;
    }
  }
}

EngineParser::PassEnd EngineParser::string_pass(const Opening& o, bool stop_at_delimiter, std::size_t stop_at) {
  i_ = o.content;
  StringText str;
  const bool entities = o.kind == OpenKind::EntityDouble || o.kind == OpenKind::EntityApostrophe;
  for (;;) {
    if (i_ >= n_) {
      if (!stop_at_delimiter && ends_with_delimiter_) {
        restart_until_ = n_;
        return PassEnd::RestartAtDelimiter;
      }
      out_.append(str.closed_before_space());
      return PassEnd::Written;
    }
    if (i_ == stop_at) {
      out_.append(str.closed_before_space());
      return PassEnd::Written;
    }
    if (const std::size_t quote_length = closing_at(o, i_)) {
      const std::size_t q = i_;
      const std::size_t next = skipped_from(q + quote_length, true);
      bool accept = stop_at_delimiter || next >= n_;
      if (!accept) {
        const char c = s_[next];
        if (is_delimiter(c)) {
          const int b = bracket_sign(c) < 0 ? bracket_index(c) : -1;
          // "f(x" + ")": a bracket the text opened closes inside the string.
          accept = b < 0 || str.balance[b] <= 0;
          if (!accept && recording_)
            rejects_.push_back({q, static_cast<unsigned char>(b), str.balance[b]});
        } else if (const QuoteAt nq = quote_at(s_, next); nq.kind != QuoteKind::None) {
          std::size_t j = next + nq.length;
          while (j < n_ && is_engine_space(s_[j])) ++j;
          accept = j < n_ && !is_delimiter(s_[j]);
        } else {
          accept = is_digit(c);
        }
      }
      if (accept) {
        out_.append(str.text);
        out_.append('"');
        i_ = q + quote_length;
        skip(true);
        return PassEnd::WrittenJoin;
      }
      if (s_[next] == '\\') fail_character("Unexpected character", next);
      std::size_t k = q;
      while (k > o.content && is_engine_space(s_[k - 1])) --k;
      if (k > o.content && s_[k - 1] == ',') {
        restart_comma_ = k - 1;
        return PassEnd::RestartAtPosition;
      }
      if (k > o.content && is_delimiter(s_[k - 1])) {
        restart_until_ = q;
        return PassEnd::RestartAtDelimiter;
      }
      // The quote belongs to the content.
      if (s_[q] == '"') {
        str.add("\\\"");
      } else if (s_[q] == '&') {
        str.add_code_point(entity_at(s_, q).code);
      } else {
        str.add(s_.substr(q, quote_length));
      }
      i_ = q + quote_length;
      continue;
    }
    const char c = s_[i_];
    if (stop_at_delimiter && is_bare_word_delimiter(c)) {
      if (i_ > o.content && s_[i_ - 1] == ':' && i_ + 2 <= n_ &&
          is_url_scheme(s_.substr(o.content, i_ + 2 - o.content))) {
        while (i_ < n_ && is_url_char(s_[i_])) str.add(s_.substr(i_++, 1));
      }
      out_.append(str.closed_before_space());
      return PassEnd::WrittenJoin;
    }
    if (entities && c == '&') {
      if (const Entity e = entity_at(s_, i_); e.length != 0) {
        str.add_code_point(e.code);
        i_ += e.length;
        continue;
      }
    }
    if (c == '\\') {
      // In \"...\" every backslash after the first character only escapes
      // the quotes of the text around the string.
      if (o.escaped && i_ > o.content) {
        ++i_;
        continue;
      }
      if (i_ + 1 >= n_) {
        ++i_;
        continue;
      }
      const char e = s_[i_ + 1];
      if (std::string_view("\"\\/bfnrt").find(e) != std::string_view::npos) {
        str.add(s_.substr(i_, 2));
        i_ += 2;
        continue;
      }
      if (e == 'u') {
        std::size_t digits = 0;
        while (digits < 4 && i_ + 2 + digits < n_ && is_hex_digit(s_[i_ + 2 + digits])) ++digits;
        if (digits == 4) {
          str.add(s_.substr(i_, 6));
          i_ += 6;
          continue;
        }
        if (i_ + 6 > n_) {
          i_ = n_;  // the input ends inside the escape
          continue;
        }
        fail("Invalid unicode character \"" + std::string(s_.substr(i_, 6)) + "\"", i_);
      }
      if (e == '\n') {
        str.add("\\n");
        i_ += 2;
        continue;
      }
      ++i_;  // any other escaped character stands for itself
    }
    const char d = s_[i_];
    if (d == '"') {
      str.add("\\\"");
      ++i_;
    } else if (d == '\b' || d == '\f' || d == '\n' || d == '\r' || d == '\t') {
      str.add_code_point(static_cast<char32_t>(d));
      ++i_;
    } else if (static_cast<unsigned char>(d) < 0x20) {
      fail_character("Invalid character", i_);
    } else {
      const std::size_t len = char_length(s_, i_);
      str.add(s_.substr(i_, len));
      i_ += len;
    }
  }
}

void EngineParser::join_strings() {
  skip();
  while (i_ < n_ && s_[i_] == '+') {
    ++i_;
    skip();
    out_.cut_at_last('"');
    bool ignored = false;
    const std::size_t at = parse_string_once(ignored);
    if (at != npos) {
      out_.erase_at(at);  // the opening quote: the two contents join
      skip();
    } else {
      out_.insert_before_trailing_space('"');
    }
  }
}

bool EngineParser::memo_predicts_restart(const Opening& o) {
  WalkMemo& m = memos_[memo_index(o)];
  if (!m.valid || o.begin < m.from || o.content > m.until || o.content < m.cursor) return false;
  for (; m.cursor < o.content; ++m.cursor)
    if (const int sign = bracket_sign(s_[m.cursor])) m.balance[bracket_index(s_[m.cursor])] += sign;
  while (m.next_reject < m.rejects.size() && m.rejects[m.next_reject].pos < o.content) ++m.next_reject;
  for (int t = 0; t < 3; ++t)
    if (m.suffix_min[t][m.next_reject] <= m.balance[t]) return false;
  return true;
}

void EngineParser::remember_walk(const Opening& o, std::size_t until) {
  WalkMemo& m = memos_[memo_index(o)];
  m.valid = true;
  m.from = o.content;
  m.until = until;
  m.rejects = rejects_;
  constexpr long long kNone = std::numeric_limits<long long>::max();
  for (int t = 0; t < 3; ++t) {
    auto& mins = m.suffix_min[t];
    mins.assign(m.rejects.size() + 1, kNone);
    for (std::size_t r = m.rejects.size(); r-- > 0;)
      mins[r] = std::min(mins[r + 1], m.rejects[r].bracket == t ? m.rejects[r].balance : kNone);
  }
  m.next_reject = 0;
  m.cursor = m.from;
  m.balance = {};
}

}  // namespace quillon::repair
