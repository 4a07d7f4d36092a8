// The lenient engine's values: the whole text, objects, arrays, numbers,
// keywords, bare words with function-call wrappers, regular expressions, and
// the skipping of white space and comments.
#include <cstring>
#include <span>

#include "core/repair/engine_parser.h"

namespace quillon::repair {

namespace {
constexpr std::size_t npos = std::string_view::npos;
}

EngineParser::EngineParser(std::string_view text) : s_(text), n_(text.size()) {
  // This checks the last non-space character of the whole input once. string_pass uses it to read
  // an open string again when the text ends on a delimiter, as in {"a": "b, where the string is
  // reread and stops at the comma.
  std::size_t k = n_;
  while (k > 0 && is_engine_space(s_[k - 1])) --k;
  ends_with_delimiter_ = k > 0 && is_delimiter(s_[k - 1]);
}

void EngineParser::fail(std::string_view reason, std::size_t pos) const {
  // Positions are counted in UTF-16 code units, not bytes, so a failure just after "é" (two bytes)
  // reports position 1.
  throw EngineFailure{std::string(reason) + " at position " + std::to_string(utf16_units(s_, pos))};
}

void EngineParser::fail_character(std::string_view reason, std::size_t pos) const {
  std::string message(reason);
  message += ' ';
  append_quoted(message, s_.substr(pos, pos < n_ ? char_length(s_, pos) : 0));
  fail(message, pos);
}

std::string EngineParser::run() {
  code_fence(true);
  frames_.push_back(Frame{FrameKind::Root});
  Got signal = Got::Pending;
  while (!frames_.empty()) signal = resume(frames_.size() - 1, signal);
  return out_.take();
}

// Runs frame `f` on: Pending starts a frame just pushed; Value or None hands it
// the outcome of the value it asked for. Answers Pending when it pushed a new
// frame, or the value it completed (after popping itself) for its parent.
EngineParser::Got EngineParser::resume(std::size_t f, Got delivered) {
  switch (frames_[f].kind) {
    case FrameKind::Root: return resume_root(f, delivered);
    case FrameKind::Object: return resume_object(f, delivered);
    case FrameKind::Array: return resume_array(f, delivered);
    case FrameKind::Call: return resume_call(f, delivered);
  }
  return Got::None;
}

EngineParser::Got EngineParser::push(FrameKind kind, bool flag) {
  Frame frame{kind};
  frame.flag = flag;
  frames_.push_back(frame);
  return Got::Pending;
}

EngineParser::Got EngineParser::resume_root(std::size_t f, Got got) {
  // Start reads the first value. AfterFirst decides whether more top-level values follow.
  // NextValue and AfterValue loop over those values as array elements, and Tail requires the end
  // of the text.
  enum : unsigned char { Start, AfterFirst, NextValue, AfterValue, Tail };
  for (;;) {
    switch (frames_[f].state) {
      case Start:
        frames_[f].state = AfterFirst;
        got = begin_value();
        if (got == Got::Pending) return got;
        break;
      case AfterFirst: {
        // None here means the text held no value at all, only blanks or comments.
        if (got == Got::None) fail("Unexpected end of json string", n_);
        code_fence(false);
        bool comma = false;
        if (i_ < n_ && s_[i_] == ',') {
          out_.append(',');
          ++i_;
          skip();
          comma = true;
        }
        // A second value counts only when the output ends in a comma or line feed. {"a":1} and
        // {"b":2} on two lines become an array, while "1 2" on one line goes to Tail and fails on
        // '2'.
        if (i_ < n_ && value_start_at(i_) && out_.ends_with_separator()) {
          // Several values one after the other (newline-delimited JSON): an array.
          if (!comma) out_.insert_before_trailing_space(',');
          frames_[f].first = true;
          frames_[f].state = NextValue;
        } else {
          // A lone comma after the only value is trailing, so it is taken back out.
          if (comma) out_.remove_last(',');
          frames_[f].state = Tail;
        }
        break;
      }
      case NextValue:
        // When first is set, this is the second value, whose comma AfterFirst already wrote or
        // inserted.
        if (!frames_[f].first) copy_or_insert(',');
        frames_[f].first = false;
        frames_[f].state = AfterValue;
        got = begin_value();
        if (got == Got::Pending) return got;
        break;
      case AfterValue:
        if (got == Got::Value) {
          frames_[f].state = NextValue;
        } else {
          // The attempt found no value, so the comma written before it is dropped and all the
          // output is wrapped in brackets on their own lines.
          out_.remove_last(',');
          out_.wrap("[\n", "\n]");
          frames_[f].state = Tail;
        }
        break;
      case Tail:
        // Redundant closing brackets after the value are dropped.
        while (i_ < n_ && (s_[i_] == '}' || s_[i_] == ']')) {
          ++i_;
          skip();
        }
        // Anything left after the value and the dropped brackets is an error.
        if (i_ < n_) fail_character("Unexpected character", i_);
        frames_.pop_back();
        return Got::Value;
    }
  }
}

EngineParser::Got EngineParser::resume_object(std::size_t f, Got got) {
  enum : unsigned char { Member, AfterName, AfterValue };
  for (;;) {
    switch (frames_[f].state) {
      case Member: {
        // A missing '}' at the end of input is inserted by finish_container.
        if (i_ >= n_ || s_[i_] == '}') return finish_container('}');
        if (!frames_[f].first) {
          copy_or_insert(',');
          skip();
        }
        skip_spread();
        frames_[f].state = AfterName;
        // The name is tried as a string, then as a bare word that stops at ':'. A word followed by
        // '(' pushes a Call frame, and its value comes back here in the AfterName state.
        if (parse_string()) break;
        const Got name = parse_bare_word(true);
        if (name == Got::Pending) return name;
        if (name == Got::Value) break;
        // With no name before a bracket or the end, the comma written for this member is taken
        // back, so {"a":1,} becomes {"a":1}.
        if (i_ >= n_ || std::strchr("}{][", s_[i_]) != nullptr) {
          if (!frames_[f].first) out_.remove_last(',');
          return finish_container('}');
        }
        fail("Object key expected", i_);
      }
      case AfterName:
        skip();
        // The flag tells AfterValue whether a real colon was copied, which decides between writing
        // null and failing.
        frames_[f].flag = false;
        if (i_ < n_ && s_[i_] == ':') {
          out_.append(':');
          ++i_;
          frames_[f].flag = true;
        } else if (i_ >= n_ || value_start_at(i_)) {
          // The missing colon is added only when a value or the end follows, so {"a" 1} becomes
          // {"a": 1}.
          out_.insert_before_trailing_space(':');
        } else {
          fail("Colon expected", i_);
        }
        frames_[f].state = AfterValue;
        got = begin_value();
        if (got == Got::Pending) return got;
        break;
      case AfterValue:
        if (got == Got::None) {
          // {"a":} and a text ending in {"a" both get null as the value.
          if (frames_[f].flag || i_ >= n_) out_.append("null");
          else fail("Colon expected", i_);
        }
        frames_[f].first = false;
        frames_[f].state = Member;
        break;
    }
  }
}

EngineParser::Got EngineParser::resume_array(std::size_t f, Got got) {
  enum : unsigned char { Element, AfterElement };
  for (;;) {
    switch (frames_[f].state) {
      case Element:
        if (i_ >= n_ || s_[i_] == ']') return finish_container(']');
        if (!frames_[f].first) copy_or_insert(',');
        skip_spread();
        frames_[f].state = AfterElement;
        got = begin_value();
        if (got == Got::Pending) return got;
        break;
      case AfterElement:
        // No value after a comma means the comma was trailing: [1,] becomes [1].
        if (got == Got::None) {
          if (!frames_[f].first) out_.remove_last(',');
          return finish_container(']');
        }
        frames_[f].first = false;
        frames_[f].state = Element;
        break;
    }
  }
}

// callback(<value>); keeps the value alone.
EngineParser::Got EngineParser::resume_call(std::size_t f, Got got) {
  // State 0 reads the argument. The call's name was never written, and ')' and an optional ';' are
  // dropped, so callback({"a":1}); yields {"a":1}.
  if (frames_[f].state == 0) {
    frames_[f].state = 1;
    got = begin_value();
    if (got == Got::Pending) return got;
  }
  if (i_ < n_ && s_[i_] == ')') {
    ++i_;
    if (i_ < n_ && s_[i_] == ';') ++i_;
  }
  frames_.pop_back();
  skip();
  return Got::Value;
}

// A separator or closing bracket: copied where it stands, else added before
// the white space already written.
void EngineParser::copy_or_insert(char c) {
  if (i_ < n_ && s_[i_] == c) {
    out_.append(c);
    ++i_;
  } else {
    out_.insert_before_trailing_space(c);
  }
}

// A spread (...) before a member or element is dropped, with a comma after it.
void EngineParser::skip_spread() {
  skip();
  if (s_.compare(i_, 3, "...") != 0) return;
  i_ += 3;
  skip();
  if (i_ < n_ && s_[i_] == ',') {
    ++i_;
    skip();
  }
}

EngineParser::Got EngineParser::finish_container(char close) {
  copy_or_insert(close);
  frames_.pop_back();
  skip();
  return Got::Value;
}

EngineParser::Got EngineParser::begin_value() {
  skip();
  if (i_ >= n_) return Got::None;
  const char c = s_[i_];
  if (c == '{' || c == '[') {
    out_.append(c);
    ++i_;
    skip();
    // A comma right after an opening bracket is dropped, so [,1] becomes [1].
    if (i_ < n_ && s_[i_] == ',') {
      ++i_;
      skip();
    }
    return push(c == '{' ? FrameKind::Object : FrameKind::Array);
  }
  // Keywords are tried before bare words so that true is not quoted. A number that runs into
  // letters, such as 12ab, is rejected and read as a bare word.
  if (parse_string() || parse_number() || parse_keyword()) {
    skip();
    return Got::Value;
  }
  const Got word = parse_bare_word(false);
  if (word == Got::Pending) return word;
  // The regex is tried last because only a leading '/' reaches it once the bare word has found
  // nothing.
  if (word == Got::Value || parse_regex()) {
    skip();
    return Got::Value;
  }
  return Got::None;
}

// This mirrors skip without writing anything. string_pass uses it to look past a candidate closing
// quote.
std::size_t EngineParser::skipped_from(std::size_t i, bool keep_line_feed) const {
  for (;;) {
    const std::size_t start = i;
    while (i < n_) {
      const char c = s_[i];
      if (c == ' ' || c == '\t' || c == '\r' || (c == '\n' && !keep_line_feed)) {
        ++i;
      } else if (const std::size_t len = special_space_at(s_, i)) {
        i += len;
      } else {
        break;
      }
    }
    i = comment_end(i);
    // The loop ends when neither white space nor a comment moved the position.
    if (i == start) return i;
  }
}

// The end of a block or line comment starting at `i` (a line comment ends
// before its line feed), or `i` where none starts.
std::size_t EngineParser::comment_end(std::size_t i) const {
  // A '/' on the last byte starts no comment, and an unclosed block comment runs to the end of the
  // text.
  if (i + 1 >= n_ || s_[i] != '/') return i;
  if (s_[i + 1] == '*') {
    const std::size_t close = s_.find("*/", i + 2);
    return close == npos ? n_ : close + 2;
  }
  if (s_[i + 1] == '/') {
    const std::size_t eol = s_.find('\n', i + 2);
    return eol == npos ? n_ : eol;
  }
  return i;
}

// Copies white space; a special space is written as a plain one.
void EngineParser::copy_spaces(bool keep_line_feed) {
  while (i_ < n_) {
    std::size_t run = i_;
    while (run < n_ && (s_[run] == ' ' || s_[run] == '\t' || s_[run] == '\r' || (s_[run] == '\n' && !keep_line_feed)))
      ++run;
    if (run > i_) {
      out_.append(s_.substr(i_, run - i_));
      i_ = run;
    } else if (const std::size_t len = special_space_at(s_, i_)) {
      out_.append(' ');
      i_ += len;
    } else {
      break;
    }
  }
}

void EngineParser::skip(bool keep_line_feed) {
  for (;;) {
    const std::size_t start = i_;
    copy_spaces(keep_line_feed);
    // White space is copied to the output, while comments are dropped.
    i_ = comment_end(i_);
    if (i_ == start) return;
  }
}

// A Markdown code fence around the JSON: ```json before it, ``` after it.
void EngineParser::code_fence(bool leading) {
  copy_spaces(false);
  static constexpr std::string_view kLeading[] = {"```", "[```", "{```"};
  static constexpr std::string_view kTrailing[] = {"```]", "```}", "```"};
  // A bracket in "[```" or "```]" is dropped along with the fence. The name-character loop then
  // skips a language tag such as json. "```]" and "```}" are tried before "```" so that the longer
  // form wins.
  for (std::string_view fence : leading ? std::span(kLeading) : std::span(kTrailing)) {
    if (s_.compare(i_, fence.size(), fence) == 0) {
      i_ += fence.size();
      while (i_ < n_ && is_name_char(s_[i_])) ++i_;
      break;
    }
  }
  skip();
}

bool EngineParser::value_start_at(std::size_t i) const {
  const char c = s_[i];
  return quote_at(s_, i).kind != QuoteKind::None || c == '[' || c == '{' || c == '-' || is_digit(c) ||
         is_ascii_letter(c) || c == '_';
}

bool EngineParser::parse_number() {
  const std::size_t start = i_;
  std::string text;
  bool quote = false;
  auto stands_at = [&](std::size_t i) { return i >= n_ || is_delimiter(s_[i]) || is_engine_space(s_[i]); };
  auto read_digits = [&] {
    while (i_ < n_ && is_digit(s_[i_])) text += s_[i_++];
  };
  bool minus_zero = false;
  if (i_ < n_ && s_[i_] == '-') {
    text += '-';
    ++i_;
    // A lone '-' before a delimiter, a space or the end becomes -0, so [-] becomes [-0].
    if (!(i_ < n_ && is_digit(s_[i_])) && stands_at(i_)) {
      text = "-0";
      minus_zero = true;
    }
  }
  if (!minus_zero) {
    // A leading zero such as 007 makes the number be written as the string "007".
    if (i_ + 1 < n_ && s_[i_] == '0' && is_digit(s_[i_ + 1])) quote = true;  // a leading zero
    read_digits();
    if (i_ < n_ && s_[i_] == '.') {
      // ".5" becomes 0.5, "1." becomes 1.0 and "-.5" becomes -0.5.
      if (text.empty() || text == "-") text += '0';
      text += '.';
      ++i_;
      if (!(i_ < n_ && is_digit(s_[i_]))) text += '0';
      read_digits();
    }
    // The exponent only after something: a bare "e" is a word, not a number.
    if (i_ > start && i_ < n_ && (s_[i_] == 'e' || s_[i_] == 'E')) {
      // "-e5" has no digits before its exponent, so it is written as the string "-e5". "1e"
      // becomes 1e0.
      if (text == "-") quote = true;
      text += s_[i_++];
      if (i_ < n_ && (s_[i_] == '+' || s_[i_] == '-')) text += s_[i_++];
      if (!(i_ < n_ && is_digit(s_[i_]))) text += '0';
      read_digits();
    }
  }
  if (i_ == start) return false;
  // Something other than a delimiter or a space follows, so the number is rewound for the
  // bare-word reader.
  if (!stands_at(i_)) {
    i_ = start;
    return false;
  }
  if (quote) {
    // The quoted form keeps the source text, not the normalized one.
    append_quoted_text(s_.substr(start, i_ - start));
  } else {
    out_.append(text);
  }
  return true;
}

bool EngineParser::parse_keyword() {
  static constexpr std::pair<std::string_view, std::string_view> kWords[] = {
      {"true", "true"}, {"false", "false"}, {"null", "null"},
      {"True", "true"}, {"False", "false"}, {"None", "null"}};
  for (const auto& [word, written] : kWords) {
    if (s_.compare(i_, word.size(), word) != 0) continue;
    const std::size_t end = i_ + word.size();
    // A keyword must end at a non-name character, so "nullable" is left for the bare-word reader.
    if (end < n_ && is_name_char(s_[end])) continue;
    out_.append(written);
    i_ = end;
    return true;
  }
  return false;
}

EngineParser::Got EngineParser::parse_bare_word(bool as_name) {
  const std::size_t start = i_;
  if (i_ < n_ && is_name_start(s_[i_])) {
    std::size_t end = i_;
    while (end < n_ && is_name_char(s_[end])) ++end;
    std::size_t k = end;
    while (k < n_ && is_engine_space(s_[k])) ++k;
    // The name is never written; the Call frame keeps only the value inside the parentheses.
    if (k < n_ && s_[k] == '(') {
      i_ = k + 1;
      return push(FrameKind::Call, as_name);
    }
    i_ = end;
  }
  // The word runs to a bare-word delimiter or a quote, and inside a name also stops at ':'. Inner
  // spaces stay, so {a b: 1} gets the key "a b".
  while (i_ < n_ && !is_bare_word_delimiter(s_[i_]) && quote_at(s_, i_).kind == QuoteKind::None &&
         !(as_name && s_[i_] == ':'))
    i_ += char_length(s_, i_);
  // An address keeps its slashes: https://host/x?y=1 is one word.
  if (i_ > start && s_[i_ - 1] == ':' && i_ + 2 <= n_ && is_url_scheme(s_.substr(start, i_ + 2 - start)))
    while (i_ < n_ && is_url_char(s_[i_])) ++i_;
  if (i_ == start) return Got::None;
  std::size_t end = i_;
  while (end > start && is_engine_space(s_[end - 1])) --end;
  i_ = end;
  const std::string_view word = s_.substr(start, end - start);
  if (word == "undefined") {
    out_.append("null");
  } else {
    append_quoted_text(word);
  }
  // A stray '"' right after a word is swallowed.
  if (i_ < n_ && s_[i_] == '"') ++i_;
  return Got::Value;
}

void EngineParser::append_quoted_text(std::string_view text) {
  std::string quoted;
  append_quoted(quoted, text);
  out_.append(quoted);
}

bool EngineParser::parse_regex() {
  if (i_ >= n_ || s_[i_] != '/') return false;
  std::size_t j = i_ + 1;
  while (j < n_) {
    // A slash preceded by a backslash does not close the literal. An unterminated literal runs to
    // the end of the text and is written whole as a string.
    if (s_[j] == '/' && s_[j - 1] != '\\') {
      ++j;
      break;
    }
    ++j;
  }
  append_quoted_text(s_.substr(i_, j - i_));
  i_ = j;
  return true;
}

}  // namespace quillon::repair
