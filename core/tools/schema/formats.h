#pragma once
// `format` checks, for when the user asks for them (by default a format is
// only an annotation). Known formats: date, date-time, time (RFC 3339), email,
// uri (RFC 3986, absolute), uuid, ipv4, ipv6 and regex (ECMAScript, as
// `pattern` reads it). Any other format name checks nothing.

#include <optional>
#include <string_view>

namespace quillon {

// nullopt for a format this program does not check, else whether it holds.
std::optional<bool> check_format(std::string_view format, std::string_view text);

}  // namespace quillon
