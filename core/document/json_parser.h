#pragma once
// The strict JSON parser, over an event sink so that one scanner serves both
// the Document (parse.cpp) and the writer that reformats a text without
// building one (reformat.cpp). Internal to core/document.
//
// Events has: begin_object, end_object, begin_array, end_array, key(name),
// likely_key(text, available, length) (see DocumentBuilder), string(wtf8),
// boolean, null_value, number_kept(value, kept_source),
// number_compact(decimal), and number_short(value, text, written_as_is) for
// a number of at most fifteen digits without exponent, whose double is exact
// and never needs its text kept; `written_as_is` tells that its text is
// exactly the writer's number text.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/common/result.h"
#include "core/common/text.h"
#include "core/common/utf8.h"
#include "core/document/digits.h"
#include "core/document/number.h"

namespace quillon::parsing {

inline bool is_ws(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Where an offset lies, as users count: lines split at LF, CR LF or a lone CR;
// columns in UTF-16 code units, both 1-based.
void locate(std::string_view text, std::size_t offset, std::uint32_t& line, std::uint32_t& column);
// What sits at `at` (before `end`), for messages: a word, a character, or the end.
std::string found_at(const char* at, const char* end);
std::string hex_byte(unsigned char c);
std::string code_point_name(char32_t cp);

inline int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Offset of the first byte among the next 16 that is a quote, a backslash or
// a control character (16 when there is none); `wide` is set when any of the
// 16 is not ASCII. Bytes from 0x80 are checked as UTF-8 separately, so that
// text in other scripts runs through here at full speed.
inline unsigned string_run16(const char* p, bool& wide) {
#if defined(__SSE2__)
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x1F)), v);
  __m128i special = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')),
                                               _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))),
                                 control);
  wide |= _mm_movemask_epi8(v) != 0;
  unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(special));
  return mask ? static_cast<unsigned>(__builtin_ctz(mask)) : 16u;
#else
  for (unsigned i = 0; i < 16; ++i) {
    auto c = static_cast<unsigned char>(p[i]);
    if (c == '"' || c == '\\' || c < 0x20) return i;
    if (c >= 0x80) wide = true;
  }
  return 16;
#endif
}

template <class Events>
class JsonParser {
 public:
  // Parses part of `whole`; positions in messages count from the start of `whole`.
  JsonParser(std::string_view whole, std::string_view part, Events& events)
      : text_(whole), p_(part.data()), end_(part.data() + part.size()), events_(events) {}

  // False when the text is not JSON; error() then says why.
  bool parse() {
    skip_ws();
    return values();
  }
  Error& error() { return error_; }

 private:
  enum Container : std::uint8_t { InArray, InObject };

  std::string_view text_;
  const char* p_;
  const char* end_;
  Events& events_;
  std::vector<Container> stack_;
  std::string scratch_;
  Error error_;

  void skip_ws() {
    if (p_ < end_ && static_cast<unsigned char>(*p_) > ' ') return;  // minified text
    // One space (after ':' in indented text), then runs: a line break and
    // its indentation, sixteen bytes at a time.
    if (p_ < end_ && *p_ == ' ') {
      ++p_;
      if (p_ < end_ && static_cast<unsigned char>(*p_) > ' ') return;
    }
#if defined(__SSE2__)
    while (end_ - p_ >= 16) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p_));
      __m128i ws = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))),
                                _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\t'))));
      unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(ws)) & 0xFFFFu;
      if (other) {
        p_ += __builtin_ctz(other);
        return;
      }
      p_ += 16;
    }
#endif
    while (p_ < end_ && is_ws(*p_)) ++p_;
  }

  std::size_t offset(const char* at) const { return static_cast<std::size_t>(at - text_.data()); }

  std::string found(const char* at) const { return found_at(at, end_); }

  bool fail_at(const char* at, std::string what) {
    locate(text_, offset(at), error_.line, error_.column);
    error_.message = std::move(what) + " at line " + std::to_string(error_.line) + ", column " +
                     std::to_string(error_.column);
    return false;
  }

  // Hints for the usual slips from JavaScript and other formats.
  std::string hint(const char* at, bool after_comma) const {
    if (at >= end_) return "";
    if (after_comma && (*at == ']' || *at == '}')) return ". Trailing commas are not allowed in JSON";
    if (*at == '/') return ". Comments are not allowed in JSON";
    if (*at == '\'') return ". Strings must be in double quotes";
    return "";
  }

  bool fail_hint(const char* at, std::string what, bool after_comma = false) {
    fail_at(at, std::move(what));
    error_.message += hint(at, after_comma);
    return false;
  }

  bool values() {
    bool after_comma = false;
    for (;;) {
      // ---- a value is expected at p_
      if (p_ >= end_) return fail_at(p_, "Expected a value but found the end of the text");
      switch (*p_) {
        case '{': {
          events_.begin_object();
          ++p_;
          skip_ws();
          if (p_ < end_ && *p_ == '}') {
            ++p_;
            events_.end_object();
            break;
          }
          stack_.push_back(InObject);
          if (!member_name(false)) return false;
          after_comma = false;
          continue;
        }
        case '[': {
          events_.begin_array();
          ++p_;
          skip_ws();
          if (p_ < end_ && *p_ == ']') {
            ++p_;
            events_.end_array();
            break;
          }
          stack_.push_back(InArray);
          after_comma = false;
          continue;
        }
        case '"': {
          std::string_view s;
          if (!string_token(s)) return false;
          events_.string(s);
          break;
        }
        case 't':
          if (!literal("true")) return false;
          events_.boolean(true);
          break;
        case 'f':
          if (!literal("false")) return false;
          events_.boolean(false);
          break;
        case 'n':
          if (!literal("null")) return false;
          events_.null_value();
          break;
        case '-': case '0': case '1': case '2': case '3': case '4':
        case '5': case '6': case '7': case '8': case '9':
          if (!number_token()) return false;
          break;
        default:
          return fail_hint(p_, "Expected a value but found " + found(p_), after_comma);
      }
      // ---- a value is complete: close containers until one takes another value
      for (;;) {
        skip_ws();
        if (stack_.empty()) {
          if (p_ < end_) return fail_hint(p_, "Expected the end of the text after the JSON value but found " + found(p_));
          return true;
        }
        if (stack_.back() == InArray) {
          if (p_ < end_ && *p_ == ',') {
            ++p_;
            skip_ws();
            after_comma = true;
            break;
          }
          if (p_ < end_ && *p_ == ']') {
            ++p_;
            events_.end_array();
            stack_.pop_back();
            continue;
          }
          return fail_hint(p_, "Expected ',' or ']' after an array element but found " + found(p_));
        }
        if (p_ < end_ && *p_ == ',') {
          ++p_;
          skip_ws();
          if (!member_name(true)) return false;
          after_comma = false;
          break;
        }
        if (p_ < end_ && *p_ == '}') {
          ++p_;
          events_.end_object();
          stack_.pop_back();
          continue;
        }
        return fail_hint(p_, "Expected ',' or '}' after an object member but found " + found(p_));
      }
    }
  }

  // At p_ (white space skipped): "name" ws ':' ws; leaves p_ at the value.
  bool member_name(bool after_comma) {
    if (p_ >= end_ || *p_ != '"') {
      if (!after_comma && p_ < end_ && *p_ == '}')
        return fail_at(p_, "Expected a member name in double quotes but found '}'");
      return fail_hint(p_,
                       std::string(after_comma ? "Expected a member name in double quotes"
                                               : "Expected a member name in double quotes or '}'") +
                           " but found " + found(p_),
                       after_comma);
    }
    std::size_t length;
    if (events_.likely_key(p_ + 1, static_cast<std::size_t>(end_ - p_ - 1), length)) {
      p_ += length + 2;
    } else {
      std::string_view name;
      if (!string_token(name)) return false;
      events_.key(name);
    }
    skip_ws();
    if (p_ >= end_ || *p_ != ':') return fail_hint(p_, "Expected ':' after the member name but found " + found(p_));
    ++p_;
    skip_ws();
    return true;
  }

  bool literal(std::string_view word) {
    if (static_cast<std::size_t>(end_ - p_) >= word.size() && std::memcmp(p_, word.data(), word.size()) == 0) {
      p_ += word.size();
      return true;
    }
    return fail_at(p_, "Expected a value but found " + found(p_));
  }

  // At the opening quote. The content is a view of the text when it has no
  // escapes, else of scratch_.
  bool string_token(std::string_view& out) {
    const char* open = p_;
    const char* start = ++p_;
    bool copied = false;
    for (;;) {
      bool wide = false;
      while (end_ - p_ >= 16) {
        unsigned run = string_run16(p_, wide);
        p_ += run;
        if (run < 16) break;
      }
      if (end_ - p_ < 16) {
        while (p_ < end_) {
          auto c = static_cast<unsigned char>(*p_);
          if (c == '"' || c == '\\' || c < 0x20) break;
          if (c >= 0x80) wide = true;
          ++p_;
        }
      }
      // The run up to here is UTF-8 checked before anything at its end is
      // reported, so that a message names the first fault in the text.
      if (wide) {
        const char* bad = start + first_invalid_utf8(std::string_view(start, static_cast<std::size_t>(p_ - start)));
        if (bad != p_)
          return fail_at(bad, "Found the invalid UTF-8 byte " + hex_byte(static_cast<unsigned char>(*bad)) +
                                  " inside a string");
      }
      if (p_ >= end_) return fail_at(p_, "Expected '\"' to end the string that starts at " + position(open) +
                                             " but found the end of the text");
      auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        if (copied) {
          scratch_.append(start, p_);
          out = scratch_;
        } else {
          out = std::string_view(start, p_ - start);
        }
        ++p_;
        return true;
      }
      if (c == '\\') {
        if (!copied) {
          scratch_.clear();
          copied = true;
        }
        scratch_.append(start, p_);
        if (!escape()) return false;
        start = p_;
        continue;
      }
      if (c == '\n' || c == '\r') return fail_at(p_, "Found a line break inside a string (write it as \\n)");
      return fail_at(p_, "Found the control character " + code_point_name(c) +
                             " inside a string (control characters must be escaped)");
    }
  }

  std::string position(const char* at) const {
    std::uint32_t line, column;
    locate(text_, offset(at), line, column);
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
  }

  // Reads four hex digits after "\u" at p_ (p_ at the backslash).
  bool u_escape_at(const char* at, unsigned& code) const {
    if (end_ - at < 6 || at[0] != '\\' || at[1] != 'u') return false;
    code = 0;
    for (int k = 2; k < 6; ++k) {
      int h = hex_value(at[k]);
      if (h < 0) return false;
      code = code * 16 + static_cast<unsigned>(h);
    }
    return true;
  }

  bool escape() {
    const char* at = p_;
    if (end_ - p_ < 2)
      return fail_at(p_ + 1, "Expected an escape character after '\\' but found the end of the text");
    char e = p_[1];
    switch (e) {
      case '"': scratch_ += '"'; break;
      case '\\': scratch_ += '\\'; break;
      case '/': scratch_ += '/'; break;
      case 'b': scratch_ += '\b'; break;
      case 'f': scratch_ += '\f'; break;
      case 'n': scratch_ += '\n'; break;
      case 'r': scratch_ += '\r'; break;
      case 't': scratch_ += '\t'; break;
      case 'u': {
        unsigned code;
        if (!u_escape_at(at, code)) {
          const char* q = at + 2;
          while (q < end_ && q < at + 6 && hex_value(*q) >= 0) ++q;
          return fail_at(q, "Expected four hexadecimal digits after '\\u' but found " + found(q));
        }
        p_ += 6;
        unsigned low;
        if (code >= 0xD800 && code <= 0xDBFF && u_escape_at(p_, low) && low >= 0xDC00 && low <= 0xDFFF) {
          append_utf8(scratch_, 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00));
          p_ += 6;
        } else {
          append_utf8(scratch_, code);  // an unpaired surrogate stays, as WTF-8
        }
        return true;
      }
      default:
        return fail_at(at, "Found the invalid escape '\\" + (static_cast<unsigned char>(e) < 0x80 && e >= 0x20
                                                                 ? std::string(1, e)
                                                                 : std::string("?")) +
                               "' inside a string");
    }
    p_ += 2;
    return true;
  }

  bool number_token() {
    // Most numbers have at most 19 digits in all: read them in one tight
    // pass; the careful pass below takes the rest and every error.
    {
      const char* q = p_;
      bool negative = *q == '-';
      if (negative) ++q;
      const char* int_start = q;
      std::uint64_t m = 0;
      // (Past 19 digits m wraps; such texts go the careful way below.)
      while (end_ - q >= 8 && eight_digits_at(q)) {
        m = m * 100000000 + eight_digits_value(q);
        q += 8;
      }
      while (q < end_ && is_digit(*q)) m = m * 10 + static_cast<unsigned>(*q++ - '0');
      const auto int_digits = q - int_start;
      long long fraction = 0;
      bool ok = int_digits > 0 && (int_digits == 1 || *int_start != '0');
      if (ok && q < end_ && *q == '.') {
        const char* frac_start = ++q;
        while (end_ - q >= 8 && eight_digits_at(q)) {
          m = m * 100000000 + eight_digits_value(q);
          q += 8;
        }
        while (q < end_ && is_digit(*q)) m = m * 10 + static_cast<unsigned>(*q++ - '0');
        fraction = q - frac_start;
        ok = fraction > 0;
      }
      ok = ok && int_digits + fraction <= 19 && (q >= end_ || (*q != 'e' && *q != 'E'));
      if (ok && int_digits + fraction <= 15) {
        // Fifteen digits or fewer: the double is one division of exact
        // operands away (rounded as reading the text rounds), and writes
        // back as the same number, so no text is kept.
        double value = static_cast<double>(m);
        if (fraction) value /= static_cast<double>(kPow10u[fraction]);
        // Whether the text is already the writer's number text: an integer
        // other than -0, or a fraction without trailing zeros and with at
        // most five zeros after "0.". Fifteen digits round-trip a double, so
        // the shortest digits are the text's own.
        const bool written_as_is =
            fraction == 0 ? !(negative && m == 0)
                          : q[-1] != '0' && (*int_start != '0' || fraction <= 5 || m >= kPow10u[fraction - 6]);
        const std::string_view text(p_, static_cast<std::size_t>(q - p_));
        p_ = q;
        events_.number_short(negative ? -value : value, text, written_as_is);
        return true;
      }
      if (ok) {
        ScannedNumber n{negative, 0, 0, 0};
        int exponent = -static_cast<int>(fraction);
        if (m != 0) {
          while (m % 10 == 0) {
            m /= 10;
            ++exponent;
          }
          // Decimal digits from the bit length: log10(2) ≈ 1233 / 4096.
          int guess = ((64 - __builtin_clzll(m)) * 1233) >> 12;
          n.count = guess + (m >= kPow10u[guess] ? 1 : 0);
        }
        n.digits = m;
        n.exponent = exponent;
        std::string_view source(p_, static_cast<std::size_t>(q - p_));
        p_ = q;
        // A text is in the writer's own layout when it is an integer or a
        // fraction without trailing zeros whose leading zeros after "0." are
        // five at most (at most 19 digits and no exponent part hold here).
        // Such a text of 16 digits or more is held as its decimal: neither its
        // double nor whether the double holds it is needed to write it back.
        if (n.count >= 16 && (fraction == 0 || (q[-1] != '0' && (*int_start != '0' || n.count - fraction > -6)))) {
          events_.number_compact(CompactDecimal{n.negative, n.digits, n.exponent});
          return true;
        }
        bool keep = false;
        double value = scanned_number_value(n, source, keep);
        events_.number_kept(value, keep ? source : std::string_view{});
        return true;
      }
    }
    const char* start = p_;
    ScannedNumber n{false, 0, 0, 0};
    if (*p_ == '-') {
      n.negative = true;
      ++p_;
      if (p_ >= end_ || !is_digit(*p_)) return fail_at(p_, "Expected a digit after '-' but found " + found(p_));
    }
    // The first 19 significant digits gather in `m` (leading zeros skipped);
    // later ones must all be zeros, counted in `extra`, or the text takes the
    // general way.
    std::uint64_t m = 0;
    int taken = 0;
    long long extra = 0;
    long long fraction = 0;
    bool too_long = false;
    auto digits = [&]() {
      bool wide = true;
      while (p_ < end_ && is_digit(*p_)) {
        // Eight digits at a time once past the leading zeros, until the run
        // gets shorter than that.
        if (wide && m != 0 && taken <= 11) {
          if (end_ - p_ >= 8 && eight_digits_at(p_)) {
            m = m * 100000000 + eight_digits_value(p_);
            taken += 8;
            p_ += 8;
            continue;
          }
          wide = false;
        }
        auto d = static_cast<unsigned>(*p_++ - '0');
        if (taken < 19) {
          if (m == 0 && d == 0) continue;
          m = m * 10 + d;
          ++taken;
        } else if (d == 0) {
          ++extra;
        } else {
          too_long = true;
        }
      }
    };
    if (*p_ == '0') {
      ++p_;
      if (p_ < end_ && is_digit(*p_))
        return fail_at(start, "Found a number with a leading zero ('" + std::string(start, p_ + 1) +
                                  "'); numbers may not start with 0");
    } else {
      digits();
    }
    if (p_ < end_ && *p_ == '.') {
      ++p_;
      if (p_ >= end_ || !is_digit(*p_))
        return fail_at(p_, "Expected a digit after the decimal point but found " + found(p_));
      const char* first = p_;
      digits();
      fraction = p_ - first;
    }
    long long zeros = extra;
    if (m != 0) {
      while (m % 10 == 0) {
        m /= 10;
        ++zeros;
        --taken;
      }
    }
    n.digits = m;
    n.count = taken;
    long long exp = 0;
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      ++p_;
      bool negative_exp = false;
      if (p_ < end_ && (*p_ == '+' || *p_ == '-')) negative_exp = *p_++ == '-';
      if (p_ >= end_ || !is_digit(*p_))
        return fail_at(p_, "Expected a digit in the exponent but found " + found(p_));
      while (p_ < end_ && is_digit(*p_)) {
        if (exp < 100'000'000) exp = exp * 10 + (*p_ - '0');
        ++p_;
      }
      if (negative_exp) exp = -exp;
    }
    long long exponent = exp - fraction + zeros;
    // Texts the fast ways cannot take (more than 19 significant digits, absurd
    // exponents) go the general way.
    if (too_long || exponent > 100'000'000 || exponent < -100'000'000) n.count = 20;
    else n.exponent = static_cast<int>(exponent);
    std::string_view source(start, p_ - start);
    bool keep = false;
    double value = scanned_number_value(n, source, keep);
    events_.number_kept(value, keep ? source : std::string_view{});
    return true;
  }
};

}  // namespace quillon::parsing
