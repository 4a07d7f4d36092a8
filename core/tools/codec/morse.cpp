/*
 * Converts text to and from Morse code through a single table of character-code pairs. Lookup by
 * character uses a 128-slot array built from the table on first use; lookup by code scans the
 * table. Encoding upper-cases first because the table holds only upper-case letters. Decoding
 * splits at white-space runs.
 */
#include "core/tools/codec/morse.h"

#include <array>

#include "core/tools/codec/upper_case.h"
#include "core/tools/codec/utf16_units.h"

namespace quillon {

namespace {

struct MorseEntry {
  char16_t character;
  std::u16string_view code;
};

constexpr MorseEntry kTable[] = {
    {u'A', u".-"},     {u'B', u"-..."},   {u'C', u"-.-."},    {u'D', u"-.."},    {u'E', u"."},
    {u'F', u"..-."},   {u'G', u"--."},    {u'H', u"...."},    {u'I', u".."},     {u'J', u".---"},
    {u'K', u"-.-"},    {u'L', u".-.."},   {u'M', u"--"},      {u'N', u"-."},     {u'O', u"---"},
    {u'P', u".--."},   {u'Q', u"--.-"},   {u'R', u".-."},     {u'S', u"..."},    {u'T', u"-"},
    {u'U', u"..-"},    {u'V', u"...-"},   {u'W', u".--"},     {u'X', u"-..-"},   {u'Y', u"-.--"},
    {u'Z', u"--.."},   {u'0', u"-----"},  {u'1', u".----"},   {u'2', u"..---"},  {u'3', u"...--"},
    {u'4', u"....-"},  {u'5', u"....."},  {u'6', u"-...."},   {u'7', u"--..."},  {u'8', u"---.."},
    {u'9', u"----."},  {u'.', u".-.-.-"}, {u',', u"--..--"},  {u'?', u"..--.."}, {u'\'', u".----."},
    {u'!', u"-.-.--"}, {u'/', u"-..-."},  {u'(', u"-.--."},   {u')', u"-.--.-"}, {u'&', u".-..."},
    {u':', u"---..."}, {u';', u"-.-.-."}, {u'=', u"-...-"},   {u'+', u".-.-."},  {u'-', u"-....-"},
    {u'_', u"..--.-"}, {u'"', u".-..-."}, {u'$', u"...-..-"}, {u'@', u".--.-."}, {u' ', u"/"},
};

}  // namespace

std::optional<std::u16string_view> morse_code(char16_t character) {
  // Slots without an entry stay empty, which morse_code reads as no code; units at or above 128
  // are rejected before indexing.
  static const auto by_character = [] {
    std::array<std::u16string_view, 128> codes{};
    for (const auto& entry : kTable) codes[entry.character] = entry.code;
    return codes;
  }();
  if (character >= by_character.size() || by_character[character].empty()) return std::nullopt;
  return by_character[character];
}

std::optional<char16_t> morse_character(std::u16string_view code) {
  // Empty pieces and pieces longer than 7 units, the longest code in the table, are rejected
  // without scanning.
  if (code.empty() || code.size() > 7) return std::nullopt;
  for (const auto& entry : kTable)
    if (entry.code == code) return entry.character;
  return std::nullopt;
}

std::u16string morse_encode(std::u16string_view text) {
  std::u16string upper = upper_case(text);
  std::u16string out;
  out.reserve(upper.size() * 5);
  for (std::size_t i = 0; i < upper.size(); ++i) {
    // Codes are separated by single spaces and a space maps to "/", so "I A" gives the code of I,
    // then " / ", then the code of A.
    if (i) out.push_back(u' ');
    // A unit with no code, such as '#', is copied as it is.
    if (auto code = morse_code(upper[i])) out += *code;
    else out.push_back(upper[i]);
  }
  return out;
}

std::u16string morse_decode(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size() / 2);
  std::size_t start = 0;
  // The loop runs once more with i equal to the length to flush the last piece; each piece runs
  // from start up to the white space at i.
  for (std::size_t i = 0;; ++i) {
    if (i < text.size() && !is_wide_space(text[i])) continue;
    std::u16string_view piece = text.substr(start, i - start);
    if (auto character = morse_character(piece)) out.push_back(*character);
    else out += piece;
    if (i >= text.size()) break;
    while (i + 1 < text.size() && is_wide_space(text[i + 1])) ++i;
    start = i + 1;
  }
  return out;
}

}  // namespace quillon
