// The last structural rewrites: closing brackets left open, and wrapping bare
// content ("a": 1, "b": 2 or 1, 2, 3) in an object or an array.
#include "core/repair/char_scan.h"
#include "core/repair/literal_scanner.h"
#include "core/repair/rewrite_steps.h"

namespace quillon::repair {

// Counts braces and brackets outside literals and appends what is missing at the end, all braces
// before all brackets; extra closers leave a negative count, which adds nothing. For example
// [{"a": 1 counts one of each and becomes [{"a": 1}].
std::string close_brackets(std::string_view text, std::vector<std::string>& notes) {
  long long braces = 0, brackets = 0;  // opened minus closed, outside literals
  for_each_code_position(text, [&](std::size_t i) {
    switch (text[i]) {
      case '{': ++braces; break;
      case '}': --braces; break;
      case '[': ++brackets; break;
      case ']': --brackets; break;
      default: break;
    }
  });
  std::string out(text);
  if (braces > 0) {
    out.append(static_cast<std::size_t>(braces), '}');
    notes.push_back("Added " + std::to_string(braces) + " missing closing brace(s)");
  }
  if (brackets > 0) {
    out.append(static_cast<std::size_t>(brackets), ']');
    notes.push_back("Added " + std::to_string(brackets) + " missing closing bracket(s)");
  }
  return out;
}

// Text whose first non-space character is { or [ stays as it is. Otherwise a colon outside
// literals means an object, and failing that a comma means an array: "a": 1, "b": 2 gets braces,
// 1, 2, 3 gets brackets, and a lone value stays unchanged.
std::string wrap_bare_content(std::string_view text, std::vector<std::string>& notes) {
  const std::size_t first = skip_wide_space(text, 0);
  if (first < text.size() && (text[first] == '{' || text[first] == '[')) return std::string(text);
  bool colon = false, comma = false;
  for_each_code_position(text, [&](std::size_t i) {
    colon = colon || text[i] == ':';
    comma = comma || text[i] == ',';
  });
  if (colon) {
    notes.push_back("Wrapped content in object braces");
    return "{" + std::string(text) + "}";
  }
  if (comma) {
    notes.push_back("Wrapped content in array brackets");
    return "[" + std::string(text) + "]";
  }
  return std::string(text);
}

}  // namespace quillon::repair
