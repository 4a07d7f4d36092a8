#pragma once
// The lenient engine's working state: one forward pass over the input that
// copies what is valid and rebuilds what is not (repair_engine.h). Nesting is
// kept on an explicit stack of frames, never on the call stack, so a million
// open brackets cost heap, not stack.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/repair/engine_chars.h"
#include "core/repair/engine_output.h"

namespace quillon::repair {

// Thrown inside the engine only; repair_engine turns it into an error value.
struct EngineFailure {
  std::string message;
};

class EngineParser {
 public:
  explicit EngineParser(std::string_view text);
  std::string run();

 private:
  // ---- values and containers (engine_values.cpp)
  enum class Got : unsigned char { None, Value, Pending };
  enum class FrameKind : unsigned char { Root, Object, Array, Call };
  struct Frame {
    FrameKind kind;
    unsigned char state = 0;
    bool first = true;    // no member or element read yet
    bool flag = false;    // object: a colon was copied; root: a comma was copied; call: read as a name
  };

  Got begin_value();
  Got resume(std::size_t frame, Got delivered);
  Got resume_root(std::size_t frame, Got delivered);
  Got resume_object(std::size_t frame, Got delivered);
  Got resume_array(std::size_t frame, Got delivered);
  Got resume_call(std::size_t frame, Got delivered);
  Got finish_container(char close);
  void copy_or_insert(char c);
  void skip_spread();
  Got push(FrameKind kind, bool flag = false);

  void skip(bool keep_line_feed = false);
  // Where skip would stop, without copying anything.
  std::size_t skipped_from(std::size_t i, bool keep_line_feed) const;
  std::size_t comment_end(std::size_t i) const;
  void copy_spaces(bool keep_line_feed);
  void code_fence(bool leading);
  bool parse_number();
  bool parse_keyword();
  Got parse_bare_word(bool as_name);
  bool parse_regex();
  void append_quoted_text(std::string_view text);  // as a JSON string
  bool value_start_at(std::size_t i) const;

  // ---- strings (engine_strings.cpp)
  enum class OpenKind : unsigned char {
    Double, Apostrophe, OtherSingle, TypographicDouble, EntityDouble, EntityApostrophe
  };
  struct Opening {
    std::size_t begin = 0;    // the backslash of an escaped-quote string, or the opening quote
    std::size_t content = 0;  // first position of the content
    OpenKind kind = OpenKind::Double;
    bool escaped = false;
  };
  enum class PassEnd : unsigned char { Written, WrittenJoin, RestartAtDelimiter, RestartAtPosition };
  struct Reject {
    std::size_t pos;
    unsigned char bracket;
    long long balance;
  };
  // What a first reading of a string that had to start again tells about the
  // strings that open inside it (see engine_strings.cpp).
  struct WalkMemo {
    bool valid = false;
    std::size_t from = 0, until = 0;
    std::vector<Reject> rejects;
    std::array<std::vector<long long>, 3> suffix_min;
    std::size_t next_reject = 0;
    std::size_t cursor = 0;
    std::array<long long, 3> balance{};
  };

  bool parse_string();                  // a string, joined with any "+" strings after it
  std::size_t parse_string_once(bool& join);  // npos when no string starts here
  bool open_string(Opening& o);
  std::size_t closing_at(const Opening& o, std::size_t i) const;
  PassEnd string_pass(const Opening& o, bool stop_at_delimiter, std::size_t stop_at);
  void join_strings();
  bool memo_predicts_restart(const Opening& o);
  void remember_walk(const Opening& o, std::size_t until);
  static std::size_t memo_index(const Opening& o);

  [[noreturn]] void fail(std::string_view reason, std::size_t pos) const;
  [[noreturn]] void fail_character(std::string_view reason, std::size_t pos) const;

  std::string_view s_;
  std::size_t n_;
  std::size_t i_ = 0;
  EngineOutput out_;
  std::vector<Frame> frames_;
  bool ends_with_delimiter_ = false;  // the last non-white-space character of the input

  // String pass scratch.
  bool recording_ = false;
  std::vector<Reject> rejects_;
  std::size_t restart_comma_ = 0;
  std::size_t restart_until_ = 0;
  std::array<WalkMemo, 12> memos_;
};

}  // namespace quillon::repair
