/*
 * Upper-cases UTF-16 text one code point at a time. upper_case joins each valid surrogate pair
 * into one code point, and append_upper maps it through ASCII first, then the one-to-many
 * specials, then the stride runs, appending the result as UTF-16. Both tables must be sorted by
 * code point for the binary searches to work.
 */
#include "core/tools/codec/upper_case.h"

#include <algorithm>

#include "core/tools/codec/utf16_units.h"

namespace quillon {

namespace {

using upper_case_data::kRunCount;
using upper_case_data::kRuns;
using upper_case_data::kSpecialCount;
using upper_case_data::kSpecials;
using upper_case_data::UpperRun;
using upper_case_data::UpperSpecial;

void append_upper(std::u16string& out, std::uint32_t cp) {
  if (cp >= 'a' && cp <= 'z') {
    out.push_back(static_cast<char16_t>(cp - 32));
    return;
  }
  if (cp < 0x80) {
    out.push_back(static_cast<char16_t>(cp));
    return;
  }
  // Specials are checked before runs, so a code point listed in both takes its multi-character
  // form.
  const UpperSpecial* specials_end = kSpecials + kSpecialCount;
  const UpperSpecial* special = std::lower_bound(
      kSpecials, specials_end, cp, [](const UpperSpecial& s, std::uint32_t c) { return s.code_point < c; });
  if (special != specials_end && special->code_point == cp) {
    for (std::uint32_t up : special->upper)
      if (up) append_utf16(out, up);
    return;
  }
  const UpperRun* runs_end = kRuns + kRunCount;
  // upper_bound finds the first run that starts past cp, so the run before it is the last one with
  // first <= cp. A run starting at 0x100 with stride 2 accepts 0x102 but not 0x101.
  const UpperRun* run =
      std::upper_bound(kRuns, runs_end, cp, [](std::uint32_t c, const UpperRun& r) { return c < r.first; });
  if (run != kRuns) {
    --run;
    if (cp <= run->last && (cp - run->first) % static_cast<std::uint32_t>(run->stride) == 0) {
      append_utf16(out, static_cast<std::uint32_t>(static_cast<std::int64_t>(cp) + run->delta));
      return;
    }
  }
  append_utf16(out, cp);
}

}  // namespace

std::u16string upper_case(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    append_upper(out, cp);  // a lone surrogate has no mapping and stays as it is
  }
  return out;
}

}  // namespace quillon
