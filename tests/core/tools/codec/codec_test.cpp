/*
 * Tests the text codec's nine schemes: their menu order and ids, encoding and decoding of sample
 * texts, the exact error lines, empty input and round trips. The text functions take and give
 * UTF-8, while the _units functions work on UTF-16 code units. The conversion between the two
 * keeps lone surrogates as WTF-8 and reads bytes that are not UTF-8 as U+FFFD. The ASCII, Unicode,
 * Binary, Hex and Morse schemes work one code unit at a time, so a character outside the Basic
 * Multilingual Plane gives two numbers or escapes. Base64 reads each unit as a Latin-1 byte and
 * refuses any unit above U+00FF.
 */
#include "core/tools/codec/codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/tools/codec/utf16_units.h"

namespace quillon {
namespace {

// A scheme with its input and expected output, both as UTF-8 text.
struct Case {
  Scheme scheme;
  std::string input;
  std::string output;
};

// The scheme's id as a std::string, used to label failure messages.
std::string id(Scheme scheme) { return std::string(scheme_info(scheme).id); }

// UTF-8 of a text given as code units; lone surrogates come out as WTF-8.
std::string wtf8(std::u16string_view units) { return from_utf16_units(units); }

// Ids and labels must follow the order of codec_schemes exactly. find_scheme must map each id back
// to its scheme, and scheme_info must return a reference to that same entry, since the addresses
// are compared. Lookup is by exact id, so the label "Base64" and the empty string find nothing.
TEST(Codec, SchemesInMenuOrder) {
  std::vector<std::string> ids, labels;
  for (const auto& info : codec_schemes()) {
    ids.emplace_back(info.id);
    labels.emplace_back(info.label);
    EXPECT_EQ(find_scheme(info.id), info.scheme);
    EXPECT_EQ(&scheme_info(info.scheme), &info);
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"base64", "url", "ascii", "unicode", "binary", "hex", "base64url",
                                           "rot13", "morse"}));
  EXPECT_EQ(labels, (std::vector<std::string>{"Base64", "URL", "ASCII", "Unicode", "Binary", "Hexadecimal",
                                              "Base64 URL Safe", "ROT13", "Morse Code"}));
  EXPECT_FALSE(find_scheme("Base64").has_value());
  EXPECT_FALSE(find_scheme("").has_value());
}

TEST(Codec, EncodesEachScheme) {
  const std::string emoji = "\xF0\x9F\x98\x80";  // U+1F600, two code units
  // Binary and Hex write one group per code unit. Binary pads to eight digits ('H' is 01001000)
  // but grows past that (€ takes 14). Hex pads to two digits ("\n" is 0a) and writes € as 20ac.
  // Base64 URL Safe drops the padding and uses - and _ where standard Base64 has + and /.
  const std::vector<Case> cases = {
      {Scheme::Base64, "Hi", "SGk="},
      {Scheme::Base64, "\xC3\xA9", "6Q=="},  // é is the single byte E9, not its UTF-8
      {Scheme::Base64, "abc", "YWJj"},
      {Scheme::Base64, std::string("\0", 1), "AA=="},
      {Scheme::Url, "a b", "a%20b"},
      {Scheme::Url, "AZaz09-_.!~*'()", "AZaz09-_.!~*'()"},
      {Scheme::Url, "+/?#&=%", "%2B%2F%3F%23%26%3D%25"},
      {Scheme::Url, "\xC3\xA9", "%C3%A9"},
      {Scheme::Url, emoji, "%F0%9F%98%80"},
      {Scheme::Ascii, "Hi", "72 105"},
      {Scheme::Ascii, emoji, "55357 56832"},
      {Scheme::Unicode, "Hi", "\\u0048\\u0069"},
      {Scheme::Unicode, emoji, "\\ud83d\\ude00"},
      {Scheme::Binary, "Hi", "01001000 01101001"},
      {Scheme::Binary, "\xE2\x82\xAC", "10000010101100"},  // € is U+20AC: more than eight digits
      {Scheme::Hex, "Hi", "48 69"},
      {Scheme::Hex, "\n\xE2\x82\xAC", "0a 20ac"},
      {Scheme::Base64Url, "\xC3\xBB\xC3\xBF", "-_8"},  // û ÿ: bytes FB FF, "+/8=" in standard Base64
      {Scheme::Base64Url, "Hi", "SGk"},
      {Scheme::Rot13, "Hello", "Uryyb"},
      {Scheme::Rot13, "Zz! m\xC3\xA9", "Mm! z\xC3\xA9"},
      {Scheme::Morse, "SOS help", "... --- ... / .... . .-.. .--."},
      {Scheme::Morse, "a#b", ".- # -..."},  // no code: passes through
      {Scheme::Morse, "\xC3\x9F", "... ..."},  // ß upper-cases to SS
      {Scheme::Morse, "\xC3\xA9", "\xC3\x89"},  // é has no code but is still upper-cased
      {Scheme::Morse, "\xEF\xAC\x80\xC7\x86", "..-. ..-. \xC7\x84"},  // ﬀ becomes FF, ǆ becomes Ǆ
      {Scheme::Morse, "a/b 1.", ".- -..-. -... / .---- .-.-.-"},
      {Scheme::Morse, ".,?'!/()&:;=+-_\"$@",
       ".-.-.- --..-- ..--.. .----. -.-.-- -..-. -.--. -.--.- .-... ---... -.-.-. -...- .-.-. -....- ..--.- "
       ".-..-. ...-..- .--.-."},
      {Scheme::Morse, "0123456789", "----- .---- ..--- ...-- ....- ..... -.... --... ---.. ----."},
  };
  // The ASSERT stops at the first refused encoding and shows its error message.
  for (const auto& c : cases) {
    auto encoded = encode_text(c.scheme, c.input);
    ASSERT_TRUE(encoded.ok()) << id(c.scheme) << " " << c.input << ": " << encoded.error().message;
    EXPECT_EQ(encoded.value(), c.output) << id(c.scheme) << " " << c.input;
  }
}

TEST(Codec, DecodesEachScheme) {
  // An ASCII piece is read as a number modulo 65536: 65601 - 65536 = 65 gives 'A', and -1 gives
  // 65535 (U+FFFF). A piece starts with optional + and digits, so "72abc" counts as 72. An empty
  // or non-numeric piece gives code unit 0, as in "72 x 105" and in leading or trailing white
  // space. Binary reads digits until the first non-binary one, so "12" gives 1 and "2" gives 0,
  // and 64 ones keep only the low 16 bits. Hex accepts 0x or 0X and a minus sign, so "-0x1" gives
  // U+FFFF, "4G" gives 4 and "0xg" gives 0.
  const std::vector<Case> cases = {
      {Scheme::Base64, "6Q==", "\xC3\xA9"},
      {Scheme::Base64, "6Q", "\xC3\xA9"},                 // padding optional
      {Scheme::Base64, "SGVs\nbG8=", "Hello"},            // line breaks ignored
      {Scheme::Base64, " S G k = ", "Hi"},
      {Scheme::Base64, "w6k=", "\xC3\x83\xC2\xA9"},       // UTF-8 of é comes out as two Latin-1 characters
      {Scheme::Base64, "SGl=", "Hi"},                     // leftover bits dropped
      {Scheme::Base64Url, "-_8", "\xC3\xBB\xC3\xBF"},
      {Scheme::Base64Url, "+/8=", "\xC3\xBB\xC3\xBF"},     // the standard alphabet too
      {Scheme::Base64Url, "SGk", "Hi"},
      {Scheme::Url, "a%20b", "a b"},
      {Scheme::Url, "a+b", "a+b"},
      {Scheme::Url, "%41%2f%2F", "A//"},
      {Scheme::Url, "%C3%A9t%C3%a9", "\xC3\xA9t\xC3\xA9"},
      {Scheme::Url, "%F0%9F%98%80", "\xF0\x9F\x98\x80"},
      {Scheme::Ascii, "72 105", "Hi"},
      {Scheme::Ascii, " 72 105", std::string("\0Hi", 3)},  // leading white space gives an empty piece
      {Scheme::Ascii, "72 x 105", std::string("H\0i", 3)},
      {Scheme::Ascii, "72 105 ", std::string("Hi\0", 3)},
      {Scheme::Ascii, "72\t\n  105", "Hi"},
      {Scheme::Ascii, "72\xC2\xA0" "105", "Hi"},            // U+00A0 separates too
      {Scheme::Ascii, "72abc +105", "Hi"},
      {Scheme::Ascii, "65601", "A"},                      // modulo 65536
      {Scheme::Ascii, "-1", "\xEF\xBF\xBF"},              // U+FFFF
      {Scheme::Ascii, std::string(40, '7'), "\xE1\xB1\xB1"},  // exactly 77...7 mod 65536 = 7281 (U+1C71)
      {Scheme::Ascii, "55357 56832", "\xF0\x9F\x98\x80"},
      {Scheme::Binary, "01001000 01101001", "Hi"},
      {Scheme::Binary, "12 2", std::string("\x01\0", 2)},
      {Scheme::Binary, std::string(64, '1'), "\xEF\xBF\xBF"},
      {Scheme::Hex, "0x48 69", "Hi"},
      {Scheme::Hex, "0X48 -0x1 4G 0xg", std::string("H\xEF\xBF\xBF\x04\0", 6)},
      {Scheme::Hex, std::string(30, 'f'), "\xEF\xBF\xBF"},
      {Scheme::Unicode, "\\u0048\\u0069", "Hi"},
      {Scheme::Unicode, "\\u00E9x\\u00e9", "\xC3\xA9x\xC3\xA9"},
      {Scheme::Unicode, "\\u00", "\\u00"},                // only two digits: unchanged
      {Scheme::Unicode, "\\u00zz \\x41 \\\\u0041", "\\u00zz \\x41 \\A"},
      {Scheme::Unicode, "\\u00411", "A1"},
      {Scheme::Unicode, "\\ud83d\\ude00", "\xF0\x9F\x98\x80"},
      {Scheme::Rot13, "Uryyb", "Hello"},
      {Scheme::Morse, "... --- ... / .... . .-.. .--.", "SOS HELP"},
      {Scheme::Morse, ".- # -...", "A#B"},
      {Scheme::Morse, "-..-. .-.-.- / /", "/.  "},
      {Scheme::Morse, "  .-\n\n-... ", "AB"},
      {Scheme::Morse, "...---...", "...---..."},          // no code: unchanged
  };
  for (const auto& c : cases) {
    auto decoded = decode_text(c.scheme, c.input);
    ASSERT_TRUE(decoded.ok()) << id(c.scheme) << " " << c.input << ": " << decoded.error().message;
    EXPECT_EQ(decoded.value(), c.output) << id(c.scheme) << " " << c.input;
  }
}

// Whether the case encodes or decodes, the scheme, the input, and the exact line the user sees.
TEST(Codec, FailuresGiveTheErrorLine) {
  struct Failure {
    bool encoding;
    Scheme scheme;
    std::string input;
    std::string message;
  };
  const std::string not_latin1 =
      "Error encoding: The string to be encoded contains characters outside of the Latin1 range.";
  const std::string not_base64 = "Error decoding: The string to be decoded is not correctly encoded.";
  // Standard Base64 decoding refuses a length leaving remainder 1 once white space is removed
  // ("SGVsb" has five letters), a misplaced or surplus '=', URL-safe letters, non-ASCII bytes, NUL
  // and vertical tab. URL decoding refuses anything but complete percent escapes that form valid
  // UTF-8.
  const std::vector<Failure> failures = {
      {true, Scheme::Base64, "\xE2\x82\xAC", not_latin1},  // €
      {true, Scheme::Base64, "a\xF0\x9F\x98\x80", not_latin1},
      {true, Scheme::Base64Url, "\xE2\x82\xAC", not_latin1},
      {true, Scheme::Url, wtf8(u"a\xD800"), "Error encoding: URI malformed"},
      {true, Scheme::Url, wtf8(u"\xDC00" "b"), "Error encoding: URI malformed"},
      {false, Scheme::Base64, "S", not_base64},            // remainder 1
      {false, Scheme::Base64, "SGVsb", not_base64},
      {false, Scheme::Base64, "SG!k", not_base64},
      {false, Scheme::Base64, "SGk===", not_base64},
      {false, Scheme::Base64, "S=Gk", not_base64},
      {false, Scheme::Base64, "-_8=", not_base64},         // URL-safe letters are not standard Base64
      {false, Scheme::Base64, "SG\xC3\xA9k", not_base64},
      {false, Scheme::Base64, std::string("SG\0k", 4), not_base64},
      {false, Scheme::Base64, "\v", not_base64},           // vertical tab is not ASCII white space here
      {false, Scheme::Base64Url, "SGVsb", not_base64},
      {false, Scheme::Url, "%", "Error decoding: URI malformed"},
      {false, Scheme::Url, "abc%4", "Error decoding: URI malformed"},
      {false, Scheme::Url, "%zz", "Error decoding: URI malformed"},
      {false, Scheme::Url, "%C3", "Error decoding: URI malformed"},       // sequence cut short
      {false, Scheme::Url, "%C3A", "Error decoding: URI malformed"},
      {false, Scheme::Url, "%E9", "Error decoding: URI malformed"},       // Latin-1, not UTF-8
      {false, Scheme::Url, "%C0%80", "Error decoding: URI malformed"},    // overlong
      {false, Scheme::Url, "%ED%A0%80", "Error decoding: URI malformed"}, // encoded surrogate
      {false, Scheme::Url, "%F4%90%80%80", "Error decoding: URI malformed"},  // beyond U+10FFFF
      {false, Scheme::Url, "%80", "Error decoding: URI malformed"},
      {false, Scheme::Url, "%F8%80%80%80%80", "Error decoding: URI malformed"},
  };
  for (const auto& f : failures) {
    // Both calls give the same result type, so one check covers encoding and decoding.
    auto result = f.encoding ? encode_text(f.scheme, f.input) : decode_text(f.scheme, f.input);
    ASSERT_FALSE(result.ok()) << id(f.scheme) << " " << f.input;
    EXPECT_EQ(result.error().message, f.message) << id(f.scheme) << " " << f.input;
  }
}

// Every scheme maps the empty text to the empty text in both directions without an error.
TEST(Codec, EmptyInputGivesEmptyOutput) {
  for (const auto& info : codec_schemes()) {
    auto encoded = encode_text(info.scheme, "");
    auto decoded = decode_text(info.scheme, "");
    ASSERT_TRUE(encoded.ok() && decoded.ok()) << info.id;
    EXPECT_EQ(encoded.value(), "") << info.id;
    EXPECT_EQ(decoded.value(), "") << info.id;
  }
}

// Every scheme but Morse (which upper-cases and joins at white space) gives
// the text back exactly; lone surrogates included where the scheme allows them.
TEST(Codec, DecodingAnEncodingGivesTheTextBack) {
  // The samples are written as UTF-16 so they can hold a NUL and lone high and low surrogates
  // directly.
  const std::vector<std::u16string> samples = {
      u"Hi", u"caf\u00e9 \u00ff", u"tab\there\r\nline", std::u16string(u"nul\0end", 7),
      u"\u20ac \U0001F600 \u4e2d", u"\xD800 lone \xDFFF", u"  spaced  ", u"!*'();:@&=+$,/?#[]%",
  };
  for (const auto& info : codec_schemes()) {
    if (info.scheme == Scheme::Morse) continue;
    for (const auto& sample : samples) {
      auto encoded = encode_units(info.scheme, sample);
      if (!encoded.ok()) continue;  // Latin-1 only, or no lone surrogates (URL)
      auto decoded = decode_units(info.scheme, encoded.value());
      ASSERT_TRUE(decoded.ok()) << info.id << ": " << decoded.error().message;
      EXPECT_EQ(decoded.value(), sample) << info.id << " " << wtf8(sample);
    }
  }
  // These guard against the skip above hiding everything. The Latin-1 sample must encode as Base64
  // and the non-Latin-1 one as URL, so both schemes round-trip at least one sample.
  EXPECT_TRUE(encode_units(Scheme::Base64, u"caf\u00e9 \u00ff").ok());
  EXPECT_TRUE(encode_units(Scheme::Url, u"\u20ac \U0001F600 \u4e2d").ok());
}

// Morse decoding gives upper-case letters, and '#', which has no code, passes through both ways.
TEST(Codec, MorseRoundTripUpperCases) {
  auto encoded = encode_text(Scheme::Morse, "Hello, World! #1");
  ASSERT_TRUE(encoded.ok());
  auto decoded = decode_text(Scheme::Morse, encoded.value());
  ASSERT_TRUE(decoded.ok());
  EXPECT_EQ(decoded.value(), "HELLO, WORLD! #1");
  // A character outside the Basic Multilingual Plane is two units, each passed
  // through; decoding joins them back into the character.
  auto emoji = encode_units(Scheme::Morse, u"a\U0001F600");
  ASSERT_TRUE(emoji.ok());
  // Each passed-through unit is separated by a space, just like a code.
  EXPECT_EQ(emoji.value(), u".- \xD83D \xDE00");
  EXPECT_EQ(decode_units(Scheme::Morse, emoji.value()).value(), u"A\U0001F600");
}

TEST(Codec, TextBoundaryKeepsEveryUnit) {
  // Lone surrogates travel as WTF-8 both ways.
  EXPECT_EQ(decode_text(Scheme::Unicode, "\\ud800x").value(), "\xED\xA0\x80x");
  // A lone surrogate in WTF-8 encodes as its own unit, d800.
  EXPECT_EQ(encode_text(Scheme::Hex, "\xED\xA0\x80").value(), "d800");
  // Bytes that are not UTF-8 are read as U+FFFD.
  EXPECT_EQ(encode_text(Scheme::Hex, "\xFF" "a\xC3").value(), "fffd 61 fffd");
  // Three bytes that form no valid sequence give one replacement character each.
  EXPECT_EQ(to_utf16_units("\xE0\x80\x80"), u"\xFFFD\xFFFD\xFFFD");
  // utf8_lossy replaces the WTF-8 lone surrogate with three replacement characters, one per byte,
  // and the four-byte sequence cut short at the end with one.
  EXPECT_EQ(utf8_lossy("a\xED\xA0\x80" "b\xF0\x9F\x98"), "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

}  // namespace
}  // namespace quillon
