/*
 * Decides whether a string fits one of the `format` names, each through a hand-written scanner
 * that walks the text by index and returns true or false. The character tests and `digits` serve
 * every checker, and the checkers reuse each other: date-time splits into date and time, ipv6
 * hands a dotted tail to ipv4, and email passes a bracketed domain to ipv6 or ipv4. check_format
 * maps a format name to its checker, or to nullopt for a name it does not know.
 */
#include "core/tools/schema/formats.h"

#include "core/tools/schema/pattern.h"

namespace quillon {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// `count` digits at `pos` as a number, or -1.
int digits(std::string_view s, std::size_t pos, std::size_t count) {
  // Checking the bounds first means a short text yields -1, which every caller treats as a bad
  // field; a sign, as in "+1", also gives -1.
  if (pos + count > s.size()) return -1;
  int value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (!is_digit(s[pos + i])) return -1;
    value = value * 10 + (s[pos + i] - '0');
  }
  return value;
}

bool is_date(std::string_view s) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
  int year = digits(s, 0, 4), month = digits(s, 5, 2), day = digits(s, 8, 2);
  if (year < 0 || month < 1 || month > 12 || day < 1) return false;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 2024-02-29 passes (28 + 1); 1900-02-29 fails because 1900 divides by 100 but not by 400;
  // 2000-02-29 passes by the 400 rule.
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// full-time: hh:mm:ss[.frac](Z|±hh:mm); a leap second is allowed.
bool is_time(std::string_view s) {
  // Nine characters is the shortest form, hh:mm:ssZ.
  if (s.size() < 9 || s[2] != ':' || s[5] != ':') return false;
  int hour = digits(s, 0, 2), minute = digits(s, 3, 2), second = digits(s, 6, 2);
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 60) return false;
  std::size_t pos = 8;
  if (pos < s.size() && s[pos] == '.') {
    std::size_t start = ++pos;
    while (pos < s.size() && is_digit(s[pos])) ++pos;
    if (pos == start) return false;
  }
  if (pos >= s.size()) return false;
  if (s[pos] == 'Z' || s[pos] == 'z') return pos + 1 == s.size();
  if (s[pos] != '+' && s[pos] != '-') return false;
  // A numeric offset must be exactly the last six characters. For "23:59:60.5+05:30" the fraction
  // ends at index 10, so the length must be 16.
  if (s.size() != pos + 6 || s[pos + 3] != ':') return false;
  int off_hour = digits(s, pos + 1, 2), off_minute = digits(s, pos + 4, 2);
  return off_hour >= 0 && off_hour <= 23 && off_minute >= 0 && off_minute <= 59;
}

bool is_date_time(std::string_view s) {
  if (s.size() < 11 || (s[10] != 'T' && s[10] != 't' && s[10] != ' ')) return false;
  return is_date(s.substr(0, 10)) && is_time(s.substr(11));
}

bool is_ipv4(std::string_view s) {
  int parts = 0;
  std::size_t pos = 0;
  while (true) {
    std::size_t start = pos;
    while (pos < s.size() && is_digit(s[pos])) ++pos;
    std::size_t length = pos - start;
    if (length == 0 || length > 3 || (length > 1 && s[start] == '0')) return false;
    if (digits(s, start, length) > 255) return false;
    ++parts;
    if (pos == s.size()) break;
    if (s[pos] != '.' || parts == 4) return false;
    ++pos;
  }
  return parts == 4;
}

bool is_ipv6(std::string_view s) {
  if (s.empty()) return false;
  int groups = 0;
  bool compressed = false;
  std::size_t pos = 0;
  if (s.substr(0, 2) == "::") {
    compressed = true;
    pos = 2;
    if (pos == s.size()) return true;
  } else if (s[0] == ':') {
    return false;
  }
  while (pos < s.size()) {
    std::size_t start = pos;
    while (pos < s.size() && is_hex(s[pos])) ++pos;
    if (pos < s.size() && s[pos] == '.') {
      // An IPv4 address in the last 32 bits.
      if (!is_ipv4(s.substr(start))) return false;
      groups += 2;
      pos = s.size();
      break;
    }
    std::size_t length = pos - start;
    if (length == 0 || length > 4) return false;
    ++groups;
    if (pos == s.size()) break;
    if (s[pos] != ':') return false;
    ++pos;
    if (pos < s.size() && s[pos] == ':') {
      if (compressed) return false;
      compressed = true;
      ++pos;
      if (pos == s.size()) break;
    } else if (pos == s.size()) {
      return false;
    }
  }
  // With "::" the written groups must leave at least one group for it to stand for; without it
  // there must be exactly eight.
  return compressed ? groups < 8 : groups == 8;
}

bool is_email(std::string_view s) {
  // The last '@' splits the address, so a quoted local part may hold '@'. Refusing an empty local
  // part or domain here is what the front() and back() calls below rely on.
  auto at = s.rfind('@');
  if (at == std::string_view::npos || at == 0 || at + 1 == s.size()) return false;
  std::string_view local = s.substr(0, at), domain = s.substr(at + 1);
  if (local.size() > 64) return false;
  if (local.front() == '"' && local.back() == '"' && local.size() >= 2) {
    // A quoted local part may hold what an atom may not, except a bare quote or backslash.
    for (std::size_t i = 1; i + 1 < local.size(); ++i) {
      char c = local[i];
      if (c == '\\') ++i;
      else if (c == '"' || static_cast<unsigned char>(c) < 0x20) return false;
    }
  } else {
    if (local.front() == '.' || local.back() == '.' || local.find("..") != std::string_view::npos) return false;
    for (char c : local) {
      auto u = static_cast<unsigned char>(c);
      if (u < 0x21 || u == 0x7F) return false;
      if (std::string_view("()<>[]:;@\\,\"").find(c) != std::string_view::npos) return false;
    }
  }
  // A bracketed domain is an address literal, either "IPv6:" followed by an IPv6 address or a
  // dotted IPv4 address.
  if (domain.front() == '[' && domain.back() == ']') {
    std::string_view literal = domain.substr(1, domain.size() - 2);
    if (literal.substr(0, 5) == "IPv6:") return is_ipv6(literal.substr(5));
    return is_ipv4(literal);
  }
  // Host names: labels of letters, digits and hyphens (or any non-ASCII), not
  // beginning or ending with a hyphen.
  std::size_t pos = 0;
  while (true) {
    std::size_t end = domain.find('.', pos);
    std::string_view label = domain.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    // An empty label refuses a trailing dot and "a..b"; a single label such as "localhost" passes.
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    for (char c : label)
      if (!(is_alpha(c) || is_digit(c) || c == '-' || static_cast<unsigned char>(c) >= 0x80)) return false;
    if (end == std::string_view::npos) break;
    pos = end + 1;
  }
  return true;
}

bool is_uri(std::string_view s) {
  auto colon = s.find(':');
  // A scheme is required, so a relative reference such as "/path" is refused.
  if (colon == std::string_view::npos || colon == 0 || !is_alpha(s[0])) return false;
  for (std::size_t i = 1; i < colon; ++i)
    if (!(is_alpha(s[i]) || is_digit(s[i]) || s[i] == '+' || s[i] == '-' || s[i] == '.')) return false;
  int hashes = 0;
  for (std::size_t i = colon + 1; i < s.size(); ++i) {
    char c = s[i];
    if (c == '%') {
      if (i + 2 >= s.size() || !is_hex(s[i + 1]) || !is_hex(s[i + 2])) return false;
      i += 2;
      continue;
    }
    if (c == '#' && ++hashes > 1) return false;
    bool allowed = is_alpha(c) || is_digit(c) || std::string_view("-._~:/?#[]@!$&'()*+,;=").find(c) != std::string_view::npos;
    if (!allowed) return false;
  }
  // An authority, when present, must not be spelled with a stray bracket.
  std::string_view rest = s.substr(colon + 1);
  if (rest.substr(0, 2) == "//") {
    // With no '/', '?' or '#' after the slashes, find_first_of gives npos and substr takes the
    // rest of the text as the authority.
    std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
    auto open = authority.find('['), close = authority.find(']');
    if ((open == std::string_view::npos) != (close == std::string_view::npos)) return false;
  }
  return true;
}

bool is_uuid(std::string_view s) {
  if (s.size() != 36) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? s[i] != '-' : !is_hex(s[i])) return false;
  }
  return true;
}

}  // namespace

// Names are matched exactly and case-sensitively, so "Date" gives nullopt. A regex counts as valid
// when SchemaPattern::compile returns a non-null pattern.
std::optional<bool> check_format(std::string_view format, std::string_view text) {
  if (format == "date") return is_date(text);
  if (format == "date-time") return is_date_time(text);
  if (format == "time") return is_time(text);
  if (format == "email") return is_email(text);
  if (format == "uri") return is_uri(text);
  if (format == "uuid") return is_uuid(text);
  if (format == "ipv4") return is_ipv4(text);
  if (format == "ipv6") return is_ipv6(text);
  if (format == "regex") return SchemaPattern::compile(text) != nullptr;
  return std::nullopt;
}

}  // namespace quillon
