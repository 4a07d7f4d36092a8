/*
 * Colours JSON for a terminal and re-indents it, both as streaming filters over pieces of text.
 * JsonColourer is a per-character state machine: inside a string it watches for an unescaped
 * closing quote, inside a bare word (number, true, false, null) it waits for a non-word character,
 * and otherwise it opens a colour for each punctuation mark or token start. A stack of open
 * containers decides each comma's colour and whether a member name comes next. Reindenter counts
 * each line's leading spaces and turns every two of them into one level of the chosen indentation.
 */
#include "cli/json_colour.h"

#include <cstring>

namespace quillon::cli {

namespace {

// Indexes into JsonColours::codes, so this order must match the order of the codes.
enum Colour { Null, False, True, Number, String, Array, Object, Name };

// Characters that keep a number or literal going, including the point and exponent sign in
// -1.5e+3.
bool word_char(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '+' || c == '-';
}

}  // namespace

// A null setting keeps the defaults and answers true. The codes are parsed into a copy, so a
// malformed setting leaves `colours` unchanged.
bool read_jq_colours(const char* setting, JsonColours& colours) {
  if (!setting) return true;
  JsonColours read = colours;
  std::size_t index = 0;
  const char* p = setting;
  while (true) {
    // An empty run is allowed: "::1" sets the first two codes to empty strings and the third to
    // "1".
    std::size_t length = std::strspn(p, "0123456789;");
    // Eight codes are accepted; a ninth fails the whole setting.
    if (index >= 8) return false;
    read.codes[index++] = std::string(p, length);
    p += length;
    if (*p == '\0') break;
    if (*p != ':') return false;
    ++p;
  }
  colours = read;
  return true;
}

// Writes ESC [ code m followed by `text`; the colour stays on until reset() appends ESC [0m.
void JsonColourer::open(int colour, std::string_view text) {
  buffer_ += "\033[";
  buffer_ += colours_.codes[colour];
  buffer_ += 'm';
  buffer_ += text;
}

void JsonColourer::reset() { buffer_ += "\033[0m"; }

// A backslash marks the next character as escaped, so \" does not end the string; only a bare
// quote resets the colour and leaves string mode.
void JsonColourer::token_char(char c) {
  buffer_ += c;
  if (escaped_) {
    escaped_ = false;
  } else if (c == '\\') {
    escaped_ = true;
  } else if (c == '"') {
    reset();
    token_ = Token::None;
  }
}

void JsonColourer::feed(std::string_view piece) {
  buffer_.reserve(buffer_.size() + piece.size() + piece.size() / 2);
  for (char c : piece) {
    if (token_ == Token::String) {
      token_char(c);
      continue;
    }
    // A word ends at the first non-word character, which is then handled below like any other, for
    // example the comma after 12 in [12,3].
    if (token_ == Token::Word) {
      if (word_char(c)) {
        buffer_ += c;
        continue;
      }
      reset();
      token_ = Token::None;
    }
    const char mark[2] = {c, '\0'};
    // The innermost open container's colour, or the array colour at top level.
    const int container = !in_object_.empty() && in_object_.back() ? Object : Array;
    switch (c) {
      case '{':
      case '[':
        open(c == '{' ? Object : Array, mark);
        reset();
        in_object_.push_back(c == '{');
        expect_name_ = c == '{';
        break;
      case '}':
      case ']':
        open(c == '}' ? Object : Array, mark);
        reset();
        // Closers with no matching opener leave the stack empty instead of popping it.
        if (!in_object_.empty()) in_object_.pop_back();
        expect_name_ = false;
        break;
      case ',':
        open(container, mark);
        reset();
        expect_name_ = container == Object && !in_object_.empty();
        break;
      case ':':
        open(Object, mark);
        reset();
        expect_name_ = false;
        break;
      case '"':
        // In {"a":"b"} the first quote takes Name because '{' set expect_name_, and the second
        // takes String because ':' cleared it.
        open(expect_name_ ? Name : String, mark);
        expect_name_ = false;
        token_ = Token::String;
        break;
      case 'n': open(Null, mark); token_ = Token::Word; break;
      case 'f': open(False, mark); token_ = Token::Word; break;
      case 't': open(True, mark); token_ = Token::Word; break;
      default:
        if (c == '-' || (c >= '0' && c <= '9')) {
          open(Number, mark);
          token_ = Token::Word;
        } else {
          buffer_ += c;
        }
    }
  }
  // A string or word still open at the end of a piece stays coloured with no reset and carries
  // into the next feed.
  out_(buffer_);
  buffer_.clear();
}

void JsonColourer::finish() {
  if (token_ != Token::None) {
    reset();
    token_ = Token::None;
    out_(buffer_);
    buffer_.clear();
  }
}

// Each two leading spaces make one level: 6 spaces with spaces_ 4 give 12 spaces, or 3 tabs with
// tab_; an odd leftover space is dropped.
void Reindenter::emit_indent() {
  const std::size_t depth = leading_ / 2;
  const std::string indent = tab_ ? std::string(depth, '\t') : std::string(depth * static_cast<std::size_t>(spaces_), ' ');
  out_(indent);
  line_start_ = false;
  leading_ = 0;
}

// line_start_ and leading_ persist between calls, so leading spaces are counted across piece
// boundaries. Since line_start_ starts false, the first line's own leading spaces pass through
// unchanged.
void Reindenter::feed(std::string_view piece) {
  std::size_t run = 0;  // the start of the text not yet handed on
  for (std::size_t i = 0; i < piece.size(); ++i) {
    const char c = piece[i];
    if (line_start_) {
      if (c == ' ') {
        ++leading_;
        run = i + 1;
        continue;
      }
      emit_indent();
      run = i;
    }
    if (c == '\n') {
      out_(piece.substr(run, i + 1 - run));
      run = i + 1;
      line_start_ = true;
      leading_ = 0;
    }
  }
  // Leading spaces of an unfinished line are held back until its first other character or
  // finish().
  if (!line_start_ && run < piece.size()) out_(piece.substr(run));
}

// A text that ends in a line break followed by spaces gets its indentation here; right after a
// line break the indent is empty.
void Reindenter::finish() {
  if (line_start_) emit_indent();
}

}  // namespace quillon::cli
