#pragma once
// Regular expressions for the =~ operator of JSONPath filters, written as
// JavaScript literals (/pattern/flags) and run by PCRE2.

#include <memory>
#include <string>
#include <string_view>

#include "core/common/result.h"

namespace quillon {

class JsonPathRegex {
 public:
  // Flags: i (ignore case), m (multi-line), s (dot matches line breaks); g, u
  // and y are accepted and change nothing for a yes/no match.
  static Result<std::shared_ptr<const JsonPathRegex>> compile(std::string_view pattern,
                                                              std::string_view flags);
  ~JsonPathRegex();
  JsonPathRegex(const JsonPathRegex&) = delete;
  JsonPathRegex& operator=(const JsonPathRegex&) = delete;

  // True when the pattern matches somewhere in the text.
  bool search(std::string_view text) const;

 private:
  explicit JsonPathRegex(void* code) : code_(code) {}
  void* code_;  // pcre2_code_8
};

}  // namespace quillon
