#pragma once
// Texts the tree shows and copies for a value.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/document/document.h"
#include "core/document/kind_name.h"

namespace quillon {

// Longest string shown in a row, in UTF-16 code units, before "…".
inline constexpr std::size_t kValueTextUnits = 200;

// A row's value text: a string between double quotes with nothing escaped and
// each run of white space shown as one space, clamped to kValueTextUnits;
// numbers in number text (or their kept source text); true, false, null.
// Empty for containers. Reads no further into a long string than it shows.
void append_value_text(std::string& out, const Document& doc, NodeId node);

// "Copy value": a string's characters as they are; any other value as
// indented JSON.
std::string copy_value_text(const Document& doc, NodeId node);
// "Copy JSON snippet": {"<key name>": value}, indented.
std::string copy_snippet_text(const Document& doc, NodeId node, std::string_view key_name);

// Spaces the indented layout puts in front of the lines of `node` written at
// `level`, counted only until they pass `limit`. Deep documents make this grow
// with the square of the depth (a million nested arrays would need about a
// terabyte), so copies check it before writing.
std::uint64_t indentation_bytes(const Document& doc, NodeId node, std::uint32_t level, std::uint64_t limit);

}  // namespace quillon
