/*
 * Dispatches the nine encoder/decoder schemes over UTF-16 code units and wraps failures as the
 * screen's error lines. encode_units and decode_units switch on the scheme and hand off to the
 * Base64, percent, number, escape, ROT13 and Morse helpers. encode_text and decode_text wrap them
 * by converting WTF-8 to units and back. Base64 works on one byte per unit, so the helpers here
 * convert between units and bytes at both ends.
 */
#include "core/tools/codec/codec.h"

#include "core/tools/codec/base64.h"
#include "core/tools/codec/morse.h"
#include "core/tools/codec/percent.h"
#include "core/tools/codec/unit_numbers.h"
#include "core/tools/codec/utf16_units.h"

namespace quillon {

namespace {

// Failure descriptions, as the browser functions the screen was modelled on
// word them.
constexpr std::string_view kNotLatin1 = "The string to be encoded contains characters outside of the Latin1 range.";
constexpr std::string_view kNotBase64 = "The string to be decoded is not correctly encoded.";
constexpr std::string_view kMalformedUri = "URI malformed";

Result<std::u16string> encode_failure(std::string_view description) {
  return Result<std::u16string>::failure("Error encoding: " + std::string(description));
}
Result<std::u16string> decode_failure(std::string_view description) {
  return Result<std::u16string>::failure("Error decoding: " + std::string(description));
}

// Each unit taken as one byte; fails on a unit above U+00FF.
std::optional<std::string> latin1_bytes(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (char16_t unit : text) {
    if (unit > 0xFF) return std::nullopt;
    bytes.push_back(static_cast<char>(unit));
  }
  return bytes;
}

// Inverse of latin1_bytes: each byte, read unsigned, becomes the unit of the same value, 0 to 255.
std::u16string latin1_units(std::string_view bytes) {
  std::u16string units;
  units.reserve(bytes.size());
  for (char byte : bytes) units.push_back(static_cast<char16_t>(static_cast<unsigned char>(byte)));
  return units;
}

// Base64 text is ASCII; any other unit cannot belong to it.
std::optional<std::string> ascii_text(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t unit : text) {
    if (unit > 0x7F) return std::nullopt;
    out.push_back(static_cast<char>(unit));
  }
  return out;
}

// Only ASCII letters rotate, by 13 within their case, so applying it twice restores the text and
// decode_units reuses it; "Ab" gives "No".
std::u16string rot13(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(u'A' + (c - u'A' + 13) % 26);
    else if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(u'a' + (c - u'a' + 13) % 26);
  }
  return out;
}

Result<std::u16string> ok(std::u16string text) { return Result<std::u16string>::success(std::move(text)); }

}  // namespace

// Built once; find_scheme compares ids in this order and answers nullopt for an unknown id.
const std::array<SchemeInfo, 9>& codec_schemes() {
  static const std::array<SchemeInfo, 9> schemes = {{
      {Scheme::Base64, "base64", "Base64"},
      {Scheme::Url, "url", "URL"},
      {Scheme::Ascii, "ascii", "ASCII"},
      {Scheme::Unicode, "unicode", "Unicode"},
      {Scheme::Binary, "binary", "Binary"},
      {Scheme::Hex, "hex", "Hexadecimal"},
      {Scheme::Base64Url, "base64url", "Base64 URL Safe"},
      {Scheme::Rot13, "rot13", "ROT13"},
      {Scheme::Morse, "morse", "Morse Code"},
  }};
  return schemes;
}

std::optional<Scheme> find_scheme(std::string_view id) {
  for (const auto& info : codec_schemes())
    if (info.id == id) return info.scheme;
  return std::nullopt;
}

// Indexes by the enum value, so codec_schemes must list the schemes in enumerator order, as it
// does.
const SchemeInfo& scheme_info(Scheme scheme) { return codec_schemes()[static_cast<std::size_t>(scheme)]; }

Result<std::u16string> encode_units(Scheme scheme, std::u16string_view text) {
  // Empty input bypasses every scheme, so none can fail on it.
  if (text.empty()) return ok({});
  switch (scheme) {
    case Scheme::Base64:
    case Scheme::Base64Url: {
      // A unit above U+00FF fails; "é" (U+00E9) becomes the single byte 0xE9, not its UTF-8 form.
      auto bytes = latin1_bytes(text);
      if (!bytes) return encode_failure(kNotLatin1);
      std::string encoded = base64_encode(*bytes);
      // The URL-safe form swaps '+' and '/' for '-' and '_' and drops the '=' padding, which
      // base64url_decode restores when decoding.
      if (scheme == Scheme::Base64Url) {
        std::string safe;
        safe.reserve(encoded.size());
        for (char c : encoded) {
          if (c == '+') safe.push_back('-');
          else if (c == '/') safe.push_back('_');
          else if (c != '=') safe.push_back(c);
        }
        encoded = std::move(safe);
      }
      return ok(latin1_units(encoded));
    }
    case Scheme::Url: {
      auto encoded = percent_encode(text);
      if (!encoded) return encode_failure(kMalformedUri);
      return ok(std::move(*encoded));
    }
    // Each unit becomes a number, joined by single spaces: decimal unpadded ("Hi" gives "72 105"),
    // binary padded to 8 digits ("A" gives "01000001"), hex to 2 ("41"); a unit above U+00FF just
    // has more digits.
    case Scheme::Ascii: return ok(units_to_numbers(text, 10, 1));
    case Scheme::Unicode: return ok(units_to_escapes(text));
    case Scheme::Binary: return ok(units_to_numbers(text, 2, 8));
    case Scheme::Hex: return ok(units_to_numbers(text, 16, 2));
    case Scheme::Rot13: return ok(rot13(text));
    case Scheme::Morse: return ok(morse_encode(text));
  }
  // Reached only for a Scheme value outside its enumerators.
  return encode_failure("unknown scheme");
}

Result<std::u16string> decode_units(Scheme scheme, std::u16string_view text) {
  if (text.empty()) return ok({});
  switch (scheme) {
    case Scheme::Base64:
    case Scheme::Base64Url: {
      // A unit above U+007F cannot be a Base64 character, so it fails before decoding, with the
      // same description as a bad encoding.
      auto ascii = ascii_text(text);
      if (!ascii) return decode_failure(kNotBase64);
      auto bytes = scheme == Scheme::Base64 ? base64_decode(*ascii) : base64url_decode(*ascii);
      if (!bytes) return decode_failure(kNotBase64);
      // Each decoded byte becomes one unit, so decoded UTF-8 bytes show as separate Latin-1
      // characters.
      return ok(latin1_units(*bytes));
    }
    case Scheme::Url: {
      auto decoded = percent_decode(text);
      if (!decoded) return decode_failure(kMalformedUri);
      return ok(std::move(*decoded));
    }
    case Scheme::Ascii: return ok(numbers_to_units(text, 10));
    case Scheme::Unicode: return ok(escapes_to_units(text));
    case Scheme::Binary: return ok(numbers_to_units(text, 2));
    case Scheme::Hex: return ok(numbers_to_units(text, 16));
    case Scheme::Rot13: return ok(rot13(text));
    case Scheme::Morse: return ok(morse_decode(text));
  }
  return decode_failure("unknown scheme");
}

Result<std::string> encode_text(Scheme scheme, std::string_view decoded) {
  // A failure passes the unit-level error line through unchanged.
  auto units = encode_units(scheme, to_utf16_units(decoded));
  if (!units.ok()) return Result<std::string>::failure(units.error());
  return Result<std::string>::success(from_utf16_units(units.value()));
}

Result<std::string> decode_text(Scheme scheme, std::string_view encoded) {
  auto units = decode_units(scheme, to_utf16_units(encoded));
  if (!units.ok()) return Result<std::string>::failure(units.error());
  return Result<std::string>::success(from_utf16_units(units.value()));
}

}  // namespace quillon
