/*
 * Tests apply_text_edits. It replays editor changes on a text, each given as an offset and a
 * length in UTF-16 units plus replacement text, applied in order, each on the previous result. An
 * edit whose range runs past the text, or starts or ends inside a surrogate pair, is refused.
 */
#include "core/edit/text_edits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillon {
namespace {

// A label for failure output, the starting text, the edits, and the text expected when fits is
// true.
struct EditCase {
  const char* name;
  std::string text;
  std::vector<TextEdit> edits;
  std::string expected;  // empty with fits=false: the edits must be refused
  bool fits = true;
};

// Offsets count UTF-16 units as the editor does: é and € are one unit, 😀 is two.
TEST(TextEdits, ReplaysEditorChangesByUtf16Offsets) {
  const std::string long_ascii(40, 'a');
  const std::vector<EditCase> cases = {
      {"insert", "[1,2]", {{3, 0, " "}}, "[1, 2]"},
      {"delete", "[1, 2]", {{3, 1, ""}}, "[1,2]"},
      {"replace at the end", "[1]", {{1, 2, "2]"}}, "[2]"},
      {"in order, each on the last result", "ab", {{2, 0, "c"}, {0, 1, "A"}}, "Abc"},
      {"after two-byte and three-byte characters", "\"é€\"", {{3, 0, "x"}}, "\"é€x\""},
      {"after a surrogate pair", "\"😀\"", {{3, 1, "!"}}, "\"😀!"},
      {"replacing a surrogate pair", "\"😀\"", {{1, 2, "e"}}, "\"e\""},
      {"past long ASCII runs", long_ascii + "é" + long_ascii, {{41, 1, "b"}}, long_ascii + "é" + "b" + std::string(39, 'a')},
      {"inside a surrogate pair", "\"😀\"", {{2, 0, "x"}}, "", false},
      {"ending inside a surrogate pair", "\"😀\"", {{1, 1, ""}}, "", false},
      {"past the end", "[1]", {{4, 0, "x"}}, "", false},
      {"reaching past the end", "[1]", {{2, 2, ""}}, "", false},
  };
  // In "past long ASCII runs", 40 a's plus é (one unit) put offset 41 on the first a after é;
  // replacing one unit with "b" leaves 39 a's.
  for (const EditCase& c : cases) {
    auto applied = apply_text_edits(c.text, c.edits);
    EXPECT_EQ(applied.ok(), c.fits) << c.name;
    if (applied.ok() && c.fits) EXPECT_EQ(applied.value(), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace quillon
