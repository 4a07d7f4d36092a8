// Rewrites that clean the text up before the structural ones: invisible
// characters, comments, typographic quotes, single-quoted strings, and the
// escaped apostrophes that single-quoted strings leave behind.
#include <cstdint>
#include <vector>

#include "core/repair/char_scan.h"
#include "core/repair/literal_scanner.h"
#include "core/repair/rewrite_steps.h"

namespace quillon::repair {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// U+2028 and U+2029 end a line too, as far as a line comment is concerned.
bool line_terminator_at(std::string_view t, std::size_t i) {
  if (t[i] == '\n' || t[i] == '\r') return true;
  return t.compare(i, 3, "\xE2\x80\xA8") == 0 || t.compare(i, 3, "\xE2\x80\xA9") == 0;
}

// Rewrites every character outside literals that `pick` maps to a replacement.
template <class Pick>
std::string map_code_characters(std::string_view text, Pick&& pick) {
  return rewrite_outside_literals(text, [&](const CodeCursor& at, std::string& out) {
    const Decoded d = decode_at(at.text, at.pos);
    if (const char* replacement = pick(d.code)) {
      out += replacement;
    } else {
      out.append(at.text, at.pos, d.length);
    }
    return at.pos + d.length;
  });
}

// Where a single-quoted run whose content starts at a position ends: the
// position of its closing apostrophe, or npos. Runs read from different
// openers join once they reach the same position, so each position is walked
// once and remembers its answer; that keeps the rewrite linear on input such
// as an apostrophe-backslash sequence without end.
class RunEnds {
 public:
  explicit RunEnds(std::string_view text) : text_(text) {}

  std::size_t find(std::size_t from) {
    if (memo_.empty()) memo_.assign(text_.size() + 1, kUnknown);
    path_.clear();
    std::size_t i = from;
    std::uint32_t answer;
    for (;;) {
      if (i >= text_.size()) {
        answer = kNone;
        break;
      }
      if (memo_[i] != kUnknown) {
        answer = memo_[i];
        break;
      }
      path_.push_back(i);
      const char c = text_[i];
      if (c == '\'') {
        answer = static_cast<std::uint32_t>(i);
        break;
      }
      if (c == '\\') {
        // An escape takes any character but a line break.
        if (i + 1 < text_.size() && !line_terminator_at(text_, i + 1)) {
          i += 1 + char_length(text_, i + 1);
          continue;
        }
        answer = kNone;
        break;
      }
      // A double-quoted literal inside the run is taken whole: its apostrophes
      // are its own.
      i = c == '"' ? scan_literal(text_, i).end : i + 1;
    }
    for (std::size_t p : path_) memo_[p] = answer;
    return answer == kNone ? npos : answer;
  }

  static bool usable(std::string_view text) { return text.size() < kUnknown - 1; }

 private:
  static constexpr std::uint32_t kUnknown = 0xFFFFFFFFu;
  static constexpr std::uint32_t kNone = 0xFFFFFFFEu;
  std::string_view text_;
  std::vector<std::uint32_t> memo_;
  std::vector<std::size_t> path_;
};

}  // namespace

std::size_t skip_wide_space(std::string_view text, std::size_t i) {
  while (i < text.size()) {
    const std::size_t len = wide_space_at(text, i);
    if (len == 0) break;
    i += len;
  }
  return i;
}

std::string remove_bom_and_controls(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    const bool control = (c <= 0x08) || c == 0x0B || c == 0x0C || (c >= 0x0E && c <= 0x1F) || c == 0x7F;
    if (!control) out += ch;
  }
  return out;
}

std::string remove_comments(std::string_view text) {
  bool closes_ahead = true;  // false once a block comment was found to run to the end
  return rewrite_outside_literals(text, [&](const CodeCursor& at, std::string& out) {
    const std::string_view t = at.text;
    const std::size_t i = at.pos;
    if (t[i] == '/' && i + 1 < t.size()) {
      if (t[i + 1] == '/') {
        std::size_t j = i + 2;
        while (j < t.size() && !line_terminator_at(t, j)) ++j;
        return j;
      }
      if (t[i + 1] == '*' && closes_ahead) {
        const std::size_t close = t.find("*/", i + 2);
        if (close != npos) return close + 2;
        closes_ahead = false;
      }
    }
    out += t[i];
    return i + 1;
  });
}

std::string normalize_smart_double_quotes(std::string_view text) {
  return map_code_characters(text, [](char32_t c) -> const char* {
    switch (c) {
      case 0x201C: case 0x201D: case 0x201E: case 0x201F: case 0x2033: case 0x2036:
        return "\"";
      default:
        return nullptr;
    }
  });
}

std::string normalize_smart_single_quotes(std::string_view text) {
  return map_code_characters(text, [](char32_t c) -> const char* {
    switch (c) {
      case 0x2018: case 0x2019: case 0x201A: case 0x201B: case 0x2032: case 0x2035:
        return "'";
      default:
        return nullptr;
    }
  });
}

std::string single_to_double_quotes(std::string_view text) {
  if (!RunEnds::usable(text)) return std::string(text);
  RunEnds ends(text);
  return rewrite_outside_literals(text, [&](const CodeCursor& at, std::string& out) {
    const std::string_view t = at.text;
    const std::size_t i = at.pos;
    if (t[i] != '\'') {
      out += t[i];
      return i + 1;
    }
    const bool opens = i == 0 || (t[i - 1] != '"' && !is_word_char(t[i - 1]));
    const std::size_t close = opens ? ends.find(i + 1) : npos;
    if (close == npos || (close + 1 < t.size() && (t[close + 1] == '"' || is_word_char(t[close + 1])))) {
      out += '\'';
      return i + 1;
    }
    // The content stays as it is; only the double quotes in it need their
    // escape now that double quotes delimit it.
    out += '"';
    for (std::size_t k = i + 1; k < close; ++k) {
      if (t[k] == '\\') {
        out += t[k];
        if (++k < close) out += t[k];
      } else if (t[k] == '"') {
        out += "\\\"";
      } else {
        out += t[k];
      }
    }
    out += '"';
    return close + 1;
  });
}

std::string drop_escaped_apostrophe_backslashes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 >= text.size()) {
      out += text[i];
      continue;
    }
    // An escaped backslash before an apostrophe ("C:\\'") stays as it is.
    if (text[i + 1] != '\'') out += text[i];
    out += text[++i];
  }
  return out;
}

}  // namespace quillon::repair
