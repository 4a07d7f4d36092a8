// Rewrites of the punctuation between values: = for :, quotes around bare
// names, stray, doubled and missing commas, semicolons.
#include "core/repair/char_scan.h"
#include "core/repair/literal_scanner.h"
#include "core/repair/rewrite_steps.h"

namespace quillon::repair {

namespace {

constexpr std::size_t npos = std::string_view::npos;

bool name_start(char c) { return is_ascii_letter(c) || c == '_' || c == '$'; }
bool name_char(char c) { return is_word_char(c) || c == '$'; }

// After a { or , at `pos`: white space, a bare name, white space. Where the
// name starts and ends, and where the white space after it ends.
struct BareName {
  std::size_t begin = npos, end = npos, after = npos;
};

BareName bare_name_after(std::string_view t, std::size_t pos) {
  BareName name;
  const std::size_t j = skip_wide_space(t, pos + 1);
  if (j >= t.size() || !name_start(t[j])) return name;
  std::size_t k = j + 1;
  while (k < t.size() && name_char(t[k])) ++k;
  return {j, k, skip_wide_space(t, k)};
}

// The character after the white space that follows `pos`, or 0 at the end.
char next_after_space(std::string_view t, std::size_t pos) {
  const std::size_t j = skip_wide_space(t, pos + 1);
  return j < t.size() ? t[j] : '\0';
}

// A comma after each `closer` that only white space separates from a
// following `opener` ("} {" -> "}, {").
std::string comma_between(std::string_view text, char closer, char opener) {
  return rewrite_outside_literals(text, [&](const CodeCursor& at, std::string& out) {
    out += at.text[at.pos];
    if (at.text[at.pos] == closer && next_after_space(at.text, at.pos) == opener) out += ',';
    return at.pos + 1;
  });
}

}  // namespace

std::string equals_after_unquoted_names(std::string_view text) {
  return rewrite_outside_literals(text, [](const CodeCursor& at, std::string& out) {
    const std::string_view t = at.text;
    const char c = t[at.pos];
    if (c == '{' || c == ',') {
      const BareName name = bare_name_after(t, at.pos);
      if (name.after != npos && name.after < t.size() && t[name.after] == '=') {
        out.append(t, at.pos, name.after - at.pos);
        out += ':';
        return name.after + 1;
      }
    }
    out += c;
    return at.pos + 1;
  });
}

std::string equals_after_quoted_names(std::string_view text) {
  std::size_t code_end = 0;  // one past the last character outside literals that is not white space
  return rewrite_outside_literals(text, [&](const CodeCursor& at, std::string& out) {
    const std::string_view t = at.text;
    if (const std::size_t space = wide_space_at(t, at.pos)) {
      out.append(t, at.pos, space);
      return at.pos + space;
    }
    const bool after_literal =
        at.closed_literal_end != npos && at.literal_end == at.closed_literal_end && at.closed_literal_end >= code_end;
    out += t[at.pos] == '=' && after_literal ? ':' : t[at.pos];
    code_end = at.pos + 1;
    return at.pos + 1;
  });
}

std::string quote_unquoted_names(std::string_view text) {
  return rewrite_outside_literals(text, [](const CodeCursor& at, std::string& out) {
    const std::string_view t = at.text;
    const char c = t[at.pos];
    if (c == '{' || c == ',') {
      const BareName name = bare_name_after(t, at.pos);
      if (name.after != npos && name.after < t.size() && t[name.after] == ':') {
        out.append(t, at.pos, name.begin - at.pos);
        out += '"';
        out.append(t, name.begin, name.end - name.begin);
        out += '"';
        out.append(t, name.end, name.after + 1 - name.end);
        return name.after + 1;
      }
    }
    out += c;
    return at.pos + 1;
  });
}

std::string remove_trailing_commas(std::string_view text) {
  return rewrite_outside_literals(text, [](const CodeCursor& at, std::string& out) {
    if (at.text[at.pos] == ',') {
      const char next = next_after_space(at.text, at.pos);
      if (next == '}' || next == ']') return at.pos + 1;
    }
    out += at.text[at.pos];
    return at.pos + 1;
  });
}

std::string collapse_duplicate_commas(std::string_view text) {
  return rewrite_outside_literals(text, [](const CodeCursor& at, std::string& out) {
    std::size_t i = at.pos;
    out += at.text[i];
    if (at.text[i] == ',')
      while (i + 1 < at.text.size() && at.text[i + 1] == ',') ++i;
    return i + 1;
  });
}

std::string semicolons_to_commas(std::string_view text) {
  return rewrite_outside_literals(text, [](const CodeCursor& at, std::string& out) {
    const char c = at.text[at.pos];
    if (c == ';') {
      const char next = next_after_space(at.text, at.pos);
      if (next == '}' || next == ']' || next == '"' || next == '\'' || is_word_char(next)) {
        out += ',';
        return at.pos + 1;
      }
    }
    out += c;
    return at.pos + 1;
  });
}

std::string commas_between_objects(std::string_view text) { return comma_between(text, '}', '{'); }
std::string commas_between_arrays(std::string_view text) { return comma_between(text, ']', '['); }

std::string commas_between_properties(std::string_view text) {
  std::size_t code_end = 0;  // one past the last character handled here
  return rewrite_outside_literals(text, [&](const CodeCursor& at, std::string& out) {
    const std::string_view t = at.text;
    const std::size_t i = at.pos;
    const std::size_t space = wide_space_at(t, i);
    if (space == 0) {
      out += t[i];
      code_end = i + 1;
      return i + 1;
    }
    // Does a value end right here? A closed literal, or (outside literals) a
    // digit, a closing bracket or the last letter of true, false or null.
    bool value_end = at.closed_literal_end == i;
    if (!value_end && code_end == i && i > 0) {
      const char p = t[i - 1];
      const std::string_view before = t.substr(0, i);
      value_end = is_digit(p) || p == '}' || p == ']' || before.ends_with("true") ||
                  before.ends_with("false") || before.ends_with("null");
    }
    if (value_end) {
      // White space holding a line break, then a closed literal, white space, a colon.
      std::size_t j = i;
      bool line_break = false;
      while (j < t.size()) {
        const std::size_t len = wide_space_at(t, j);
        if (len == 0) break;
        line_break = line_break || t[j] == '\n';
        j += len;
      }
      if (line_break && j < t.size() && t[j] == '"') {
        const Literal name = scan_literal(t, j);
        const std::size_t colon = skip_wide_space(t, name.end);
        if (name.closed && colon < t.size() && t[colon] == ':') out += ',';
      }
    }
    out.append(t, i, space);
    code_end = i + space;
    return i + space;
  });
}

}  // namespace quillon::repair
