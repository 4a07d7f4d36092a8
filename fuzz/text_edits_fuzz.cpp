// The editor's changes replayed on the host's copy: never a crash, and whatever is
// accepted must equal the same edit made on UTF-16 code units, as the editor makes it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/edit/text_edits.h"
#include "core/tools/codec/utf16_units.h"

using namespace quillon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  TextEdit edit;
  edit.offset = data[0] | (data[1] << 8);
  edit.length = data[2];
  std::size_t insert = data[3];
  std::string_view rest(reinterpret_cast<const char*>(data) + 4, size - 4);
  if (insert > rest.size()) insert = rest.size();
  edit.text = std::string(rest.substr(0, insert));
  std::string_view text = rest.substr(insert);

  auto applied = apply_text_edits(text, {edit});
  std::u16string units = to_utf16_units(text);
  // Lone surrogates are left out of the comparison: UTF-16 would pair two halves that meet.
  bool well_formed = utf8_lossy(text) == text && utf8_lossy(edit.text) == edit.text;
  if (!applied.ok() || !well_formed) return 0;
  if (edit.offset + edit.length > units.size()) std::abort();
  units.replace(edit.offset, edit.length, to_utf16_units(edit.text));
  if (from_utf16_units(units) != applied.value()) std::abort();
  return 0;
}
