/*
 * Shortens card texts to a UTF-16 budget, ending a shortened one with an ellipsis.
 */
#include <string>

#include "core/common/text.h"
#include "core/views/node_graph/node_graph_model.h"

namespace quillon {

std::string clamp_units(std::string_view text, std::size_t units, bool* clamped) {
  std::string_view whole = utf16_prefix(text, units);
  const bool cut = whole.size() < text.size();
  if (clamped) *clamped = cut;
  if (!cut) return std::string(text);
  // The second cut leaves one unit for the ellipsis; with units 0 the guard keeps units − 1 from
  // wrapping, leaving the ellipsis alone.
  std::string out(utf16_prefix(whole, units == 0 ? 0 : units - 1));
  out += "\xE2\x80\xA6";  // …
  return out;
}

}  // namespace quillon
