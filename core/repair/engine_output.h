#pragma once
// The lenient engine's output. It is appended to, and three edits rewrite its
// end: insert a character before the trailing white space, remove the last
// occurrence of a character, cut at the last occurrence of a character.
//
// The trailing white space is kept apart from the rest so that inserting before
// it costs nothing however long it is (a million closing brackets in front of
// a hundred thousand blank lines must stay linear).

#include <algorithm>
#include <string>
#include <string_view>

namespace quillon::repair {

inline bool is_engine_space(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }

class EngineOutput {
 public:
  void append(std::string_view text) {
    std::size_t k = text.size();
    while (k > 0 && is_engine_space(text[k - 1])) --k;
    if (k == 0) {
      tail_.append(text);
      return;
    }
    flush();
    body_.append(text, 0, k);
    tail_.append(text, k, std::string_view::npos);
  }
  void append(char c) { append(std::string_view(&c, 1)); }

  void insert_before_trailing_space(char c) { body_ += c; }

  void remove_last(char c) {
    if (c_in_tail(c)) flush();
    const std::size_t pos = body_.rfind(c);
    if (pos == std::string::npos) return;
    body_.erase(pos, 1);
    normalize();
  }

  void cut_at_last(char c) {
    if (c_in_tail(c)) flush();
    const std::size_t pos = body_.rfind(c);
    if (pos == std::string::npos) return;
    body_.resize(pos);
    head_reversed_.clear();
    tail_.clear();
    normalize();
  }

  // Moves the trailing white space into the body and answers the length; used
  // where a later step may cut the output back to this point.
  std::size_t mark() {
    flush();
    return body_.size();
  }
  void cut_to(std::size_t length) {
    flush();
    body_.resize(std::min(length, body_.size()));
    normalize();
  }
  void erase_at(std::size_t index) {
    flush();
    if (index < body_.size()) body_.erase(index, 1);
    normalize();
  }

  // The output ends with a comma, or a line feed, followed only by spaces, tabs
  // or carriage returns.
  bool ends_with_separator() const {
    bool line_feed = tail_.find('\n') != std::string::npos ||
                     head_reversed_.find('\n') != std::string::npos;
    return line_feed || (!body_.empty() && body_.back() == ',');
  }

  void wrap(std::string_view before, std::string_view after) {
    flush();
    body_.insert(0, before);
    body_.append(after);
    normalize();
  }

  std::string take() {
    flush();
    return std::move(body_);
  }

 private:
  static bool c_in_tail(char c) { return is_engine_space(c); }

  void flush() {
    if (!head_reversed_.empty()) {
      body_.append(head_reversed_.rbegin(), head_reversed_.rend());
      head_reversed_.clear();
    }
    body_ += tail_;
    tail_.clear();
  }

  // Keeps the invariant: the body never ends with white space.
  void normalize() {
    while (!body_.empty() && is_engine_space(body_.back())) {
      head_reversed_ += body_.back();
      body_.pop_back();
    }
  }

  std::string body_;
  std::string head_reversed_;  // the start of the trailing white space, reversed
  std::string tail_;           // the rest of the trailing white space
};

}  // namespace quillon::repair
