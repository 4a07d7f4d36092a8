#pragma once
// Case-insensitive "contains" for the tree's search: both sides are lowered
// code point by code point (ASCII, Latin, Greek, Cyrillic, Armenian, fullwidth
// Latin and a few letter-like symbols), the way a user expects "ROOT" to find
// "root" and "ÉTÉ" to find "été". Texts are UTF-8 or WTF-8.

#include <cstdint>
#include <string>
#include <string_view>

namespace quillon {

// Appends the text with every character in its lower-case form; bytes that are
// not a well-formed sequence are copied unchanged.
void append_lowered(std::string& out, std::string_view text);

class TextMatcher {
 public:
  // `query` is used as given (the caller trims it); an empty query matches nothing.
  explicit TextMatcher(std::string_view query);

  bool empty() const { return lowered_.empty(); }
  bool contains(std::string_view text) const;
  // False when no number text (digits, "-", ".", "e", "+") can contain the query.
  bool may_match_number() const { return number_chars_; }
  // The decimal text of an array index contains the query.
  bool index_contains(std::uint32_t index) const;

 private:
  std::string lowered_;
  bool digits_only_ = true;
  // Only ASCII that no lowering changes (digits, punctuation): raw bytes compare.
  bool caseless_ = true;
  bool ascii_ = true;
  bool number_chars_ = true;
  mutable std::string scratch_;  // one matcher serves one thread
};

}  // namespace quillon
