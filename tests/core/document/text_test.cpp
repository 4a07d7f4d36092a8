#include "core/common/text.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

TEST(Text, Utf16LengthCountsSurrogatePairsTwice) {
  EXPECT_EQ(utf16_length(""), 0u);
  EXPECT_EQ(utf16_length("abc"), 3u);
  EXPECT_EQ(utf16_length("\xC3\xA9"), 1u);
  EXPECT_EQ(utf16_length("\xE2\x82\xAC"), 1u);
  EXPECT_EQ(utf16_length("\xF0\x9F\x98\x80"), 2u);
  EXPECT_EQ(utf16_length("\xED\xA0\x80"), 1u);  // a lone surrogate
}

TEST(Text, Utf16PrefixNeverSplitsACharacter) {
  std::string s = "a\xF0\x9F\x98\x80" "b";
  EXPECT_EQ(utf16_prefix(s, 0), "");
  EXPECT_EQ(utf16_prefix(s, 1), "a");
  EXPECT_EQ(utf16_prefix(s, 2), "a");  // half the pair is left out
  EXPECT_EQ(utf16_prefix(s, 3), "a\xF0\x9F\x98\x80");
  EXPECT_EQ(utf16_prefix(s, 10), s);
  EXPECT_EQ(utf16_prefix("\xC3\xA9\xC3\xA9", 1), "\xC3\xA9");
}

TEST(Text, BlankAndTrimUseTheWideWhiteSpace) {
  EXPECT_TRUE(is_blank(""));
  EXPECT_TRUE(is_blank(" \t\n\v\f\r"));
  EXPECT_TRUE(is_blank("\xC2\xA0\xEF\xBB\xBF\xE2\x80\xA8\xE2\x80\xA9\xE3\x80\x80\xE2\x80\x83\xE1\x9A\x80"));
  EXPECT_FALSE(is_blank("\xE2\x80\x8B"));  // zero-width space is not a space separator
  EXPECT_FALSE(is_blank(" x "));
  EXPECT_EQ(trim("\xEF\xBB\xBF {\"a\": 1}\n\xC2\xA0"), "{\"a\": 1}");
  EXPECT_EQ(trim("\xC3\xA9 \xC3\xA9"), "\xC3\xA9 \xC3\xA9");
  EXPECT_EQ(trim("   "), "");
}

TEST(Text, ValidUtf8RefusesMalformedAndSurrogates) {
  EXPECT_TRUE(is_valid_utf8("plain ascii text longer than eight bytes"));
  EXPECT_TRUE(is_valid_utf8("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"));
  for (const char* bad : {"\xFF", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC3",
                          "abcdefgh\xE2\x82"})
    EXPECT_FALSE(is_valid_utf8(bad)) << bad;
}

TEST(Text, FirstInvalidUtf8FindsEachFaultWhereverItFalls) {
  // Long texts are checked in blocks of sixteen bytes: every kind of fault,
  // and an unfinished character, at every offset around and across the
  // block edges of valid text in several scripts.
  const std::string fill[] = {"a", "\xC3\xA9", "\xE3\x81\x82", "\xF0\x9F\x98\x80"};
  const std::string faults[] = {"\xFF", "\x80", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                                "\xF5\x80\x80\x80", "\xC3" "a", "\xE3\x81" "a", "\xF0\x9F\x98" "a"};
  for (const auto& piece : fill) {
    for (const auto& fault : faults) {
      for (std::size_t at = 0; at < 50; ++at) {
        std::string text;
        while (text.size() < at) text += piece;
        const std::size_t offset = text.size();
        text += fault;
        while (text.size() < 70) text += piece;
        EXPECT_EQ(first_invalid_utf8(text), offset) << at;
        // Cut off inside the fault's character, at the end of the text.
        if (fault.size() > 1 && static_cast<unsigned char>(fault[0]) >= 0xC2 &&
            static_cast<unsigned char>(fault[1]) >= 0x80) {
          std::string cut = text.substr(0, offset) + fault.substr(0, 1);
          EXPECT_EQ(first_invalid_utf8(cut), offset) << at;
        }
      }
      std::string valid;
      while (valid.size() < 70) valid += piece;
      EXPECT_EQ(first_invalid_utf8(valid), valid.size());
    }
  }
}

}  // namespace
}  // namespace quillon
