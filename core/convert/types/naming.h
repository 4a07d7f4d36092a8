#pragma once
// Names and literals for generated code. Member names come from sample keys,
// which may hold any text: nothing from a key reaches the output except as a
// safe identifier or an escaped string literal.

#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

namespace quillon::types {

// Cap(K): the first character upper-cased by Unicode case mapping, the rest unchanged.
std::string capitalize(std::string_view key);
// The first character lower-cased.
std::string lower_first(std::string_view key);
// Every ASCII capital preceded by an underscore, then everything lower-cased
// (userName -> user_name, ID -> _i_d).
std::string snake_case(std::string_view key);

// ^[A-Za-z_][A-Za-z0-9_]*$
bool is_ascii_identifier(std::string_view text);

// A constant list, scanned: a hash set of each would be built at every
// program start, for the few runs that generate types.
struct KeywordSet {
  std::span<const std::string_view> words;
  bool ignore_case = false;  // PHP: class names are matched without regard to case
  bool contains(std::string_view name) const;
};

struct IdentifierRule {
  const KeywordSet* keywords = nullptr;
  // Kotlin reserves every name made only of underscores.
  bool underscores_reserved = false;
  // Type names the output already uses (String, List, ...): a declaration of
  // that name would shadow them.
  const KeywordSet* builtins = nullptr;
};

// Each character outside [A-Za-z0-9_] becomes "_" (an empty name becomes "_"),
// a leading digit gets "_" before it, a keyword or builtin "_" after it. A name that is
// already a usable identifier comes back unchanged.
std::string safe_identifier(std::string_view name, const IdentifierRule& rule);

// What two names must differ in to live side by side; names with the same
// clash key collide (PHP class names ignore ASCII case, Kotlin properties
// become JVM getters).
using ClashKey = std::string (*)(std::string_view name);

// Member names within one declaration: a name taken before, or whose clash
// key was, gets _2, _3, ...
class MemberNames {
 public:
  explicit MemberNames(ClashKey clash = nullptr) : clash_(clash) {}
  void reserve(std::string name) { names_.insert(std::move(name)); }
  // `kind` tells apart names that may share a clash key (Kotlin getters
  // whose JVM return types differ).
  std::string take(std::string name, std::string_view kind = {});

 private:
  bool claim(const std::string& name, std::string_view kind);
  ClashKey clash_;
  std::unordered_set<std::string> names_, keys_;
};

// ASCII letters lower-cased: PHP matches class names this way.
std::string ascii_folded(std::string_view name);

// Characters that show nothing or turn the direction of text: C1 controls,
// zero-width characters, line and paragraph separators, bidirectional
// controls, the byte-order mark.
bool is_hidden(char32_t c);

// String literal bodies (without the quotes) for a key inside generated code:
// quotes, backslashes, control and hidden characters escaped in the
// language's own form.
enum class LiteralStyle { CSharp, Rust, GoTag, TypeScript };
std::string escaped_literal(std::string_view key, LiteralStyle style);

}  // namespace quillon::types
