#pragma once
// Schema `pattern`: an ECMA-262 regular expression without flags, searched for
// anywhere in a string, run by PCRE2 with the options closest to ECMAScript.
// Every search is bounded (match and depth limits), so a catastrophic pattern
// answers "too complex" instead of hanging the program.

#include <memory>
#include <string_view>

namespace quillon {

enum class PatternMatch { Match, NoMatch, TooComplex };

class SchemaPattern {
 public:
  // nullptr when the pattern does not compile.
  static std::unique_ptr<SchemaPattern> compile(std::string_view pattern);
  ~SchemaPattern();
  SchemaPattern(const SchemaPattern&) = delete;
  SchemaPattern& operator=(const SchemaPattern&) = delete;

  // Not thread-safe: one pattern object serves one validation at a time.
  PatternMatch search(std::string_view text);

 private:
  struct Handles;
  explicit SchemaPattern(std::unique_ptr<Handles> handles);
  std::unique_ptr<Handles> handles_;
};

}  // namespace quillon
