#pragma once
// Addresses inside schemas: `$id` and `$ref` values are URI references,
// resolved against the base of the schema object that holds them (RFC 3986,
// section 5). Nothing here touches the network; it only computes addresses.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

// The target of `reference` read against `base` (both may be relative; an
// empty base leaves the reference as it is, minus dot segments).
std::string resolve_uri(std::string_view base, std::string_view reference);

// The address without its fragment, and the fragment (without '#'); a URI
// without '#' has an empty fragment.
std::pair<std::string_view, std::string_view> split_fragment(std::string_view uri);

// %XX escapes decoded; nullopt when an escape is malformed.
std::optional<std::string> percent_decode(std::string_view text);

// The reference tokens of a JSON pointer ("/a~1b/0" -> "a/b", "0"); nullopt
// when it does not begin with '/' or holds a '~' not followed by 0 or 1.
std::optional<std::vector<std::string>> json_pointer_tokens(std::string_view pointer);

}  // namespace quillon
