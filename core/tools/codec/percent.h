#pragma once
// Percent-encoding of text the way a URL component is escaped (the browser's
// encodeURIComponent and decodeURIComponent).

#include <optional>
#include <string>
#include <string_view>

namespace quillon {

// UTF-8 bytes of the text, A-Z a-z 0-9 - _ . ! ~ * ' ( ) kept, every other
// byte as %XX (upper-case hex). nullopt when the text holds a lone surrogate.
std::optional<std::u16string> percent_encode(std::u16string_view text);

// Every %XX decoded and the bytes read as UTF-8; "+" stays "+". nullopt when a
// "%" lacks two hex digits or the bytes are not UTF-8.
std::optional<std::u16string> percent_decode(std::u16string_view text);

}  // namespace quillon
