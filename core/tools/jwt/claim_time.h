#pragma once
// Time claims (iat, nbf, exp) of a token: which values count as a time, and
// how an instant is shown.

#include <optional>
#include <string>
#include <string_view>

#include "core/document/document.h"

namespace quillon {

// Reads a claim string the way a browser's Number() reads text: surrounding
// white space ignored; a decimal with optional sign, fraction and exponent, or
// an integer with a 0x, 0o or 0b prefix. nullopt for blank text, anything
// else, and values that are not finite (1e400, Infinity).
std::optional<double> read_time_number(std::string_view text);

// The seconds a claim value stands for: a finite JSON number, or a string
// that read_time_number accepts; nullopt for anything else.
std::optional<double> claim_seconds(const Document& doc, NodeId value);

// ISO 8601 UTC text with milliseconds (2026-03-01T08:15:30.000Z) of the
// instant `seconds` after the epoch; the fraction of a millisecond is cut
// toward zero. Years outside 0000-9999 take the expanded form (+275760,
// -000001). nullopt when the instant lies more than 8.64e15 ms from the epoch,
// where the calendar ends.
std::optional<std::string> utc_text(double seconds);

}  // namespace quillon
