/*
 * Compares release versions numerically. Each version string becomes a list of numbers taken from
 * its dot-separated parts, and the two lists are compared position by position.
 */
#include "host/update/version.h"

#include <charconv>

#include "core/common/text.h"

namespace quillon::host {

std::vector<std::uint64_t> parse_version(std::string_view text) {
  std::vector<std::uint64_t> numbers;
  std::size_t start = 0;
  while (true) {
    auto dot = text.find('.', start);
    // An empty part, as in "1..2", has no digits and is dropped, giving 1, 2.
    std::string_view part = text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    std::size_t digits = 0;
    while (digits < part.size() && part[digits] >= '0' && part[digits] <= '9') ++digits;
    std::uint64_t value = 0;
    if (digits > 0) {
      auto [ptr, ec] = std::from_chars(part.data(), part.data() + digits, value);
      // Digits beyond 64 bits make from_chars report out of range, so that part is dropped and
      // later parts move up one position.
      if (ec == std::errc()) numbers.push_back(value);
    }
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return numbers;
}

namespace {
std::string_view normalise(std::string_view v) {
  v = trim(v);
  while (!v.empty() && v.front() == 'v') v.remove_prefix(1);
  return v;
}
}  // namespace

bool is_newer_version(std::string_view latest, std::string_view current) {
  auto a = parse_version(normalise(latest));
  auto b = parse_version(normalise(current));
  std::size_t n = std::max(a.size(), b.size());
  // Parts compare as numbers, so "1.10" beats "1.9". "1.2" equals "1.2.0", and "1.2-beta" equals
  // "1.2", so both answer false.
  for (std::size_t i = 0; i < n; ++i) {
    std::uint64_t x = i < a.size() ? a[i] : 0;
    std::uint64_t y = i < b.size() ? b[i] : 0;
    if (x != y) return x > y;
  }
  return false;
}

}  // namespace quillon::host
