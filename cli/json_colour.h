#pragma once
// JSON output in jq's colours (a terminal's escape sequences), and indented
// JSON laid out again with another indentation. Both take the text in pieces,
// as Format writes it, and hand on pieces of their own.

#include <string>
#include <string_view>
#include <vector>

#include "core/document/write.h"

namespace quillon::cli {

// jq's colours for null, false, true, numbers, strings, arrays, objects and
// member names; JQ_COLORS (as jq reads it: up to eight colon-separated codes of
// digits and semicolons) replaces the first ones. False when JQ_COLORS is not
// of that form; the defaults then stay.
struct JsonColours {
  std::string codes[8] = {"0;90", "0;39", "0;39", "0;39", "0;32", "1;39", "1;39", "1;34"};
};
bool read_jq_colours(const char* setting, JsonColours& colours);

// Colours a JSON text, compact or indented, passed through in pieces. Text
// that is not JSON passes through with whatever colour it was met in.
class JsonColourer {
 public:
  JsonColourer(JsonColours colours, JsonSink out) : colours_(std::move(colours)), out_(std::move(out)) {}
  void feed(std::string_view piece);
  void finish();  // ends a number or word that ran to the end

 private:
  enum class Token { None, String, Word };
  void open(int colour, std::string_view text);
  void reset();
  void token_char(char c);

  JsonColours colours_;
  JsonSink out_;
  std::string buffer_;
  std::vector<bool> in_object_;  // the open containers, innermost last
  bool expect_name_ = false;
  bool escaped_ = false;
  Token token_ = Token::None;
};

// Lays out indented JSON (two spaces a level, as the writer indents) with
// `spaces` spaces (0 to 7) or, with `tab`, a tab a level.
class Reindenter {
 public:
  Reindenter(int spaces, bool tab, JsonSink out) : spaces_(spaces), tab_(tab), out_(std::move(out)) {}
  void feed(std::string_view piece);
  void finish();

 private:
  void emit_indent();
  int spaces_;
  bool tab_;
  JsonSink out_;
  bool line_start_ = false;
  std::size_t leading_ = 0;
};

}  // namespace quillon::cli
