// Parser, writer and the text actions on arbitrary bytes: nothing may crash,
// whatever parses must write a text that parses to the same writing, and
// reformatting straight from the text must write the same bytes (or fail
// where the parse fails).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/common/text.h"
#include "core/document/limits.h"
#include "core/document/markup.h"
#include "core/document/parse.h"
#include "core/document/reformat.h"
#include "core/document/write.h"
#include "core/edit/text_actions.h"

using namespace quillon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto parsed = parse_json(text);
  for (Layout layout : {Layout::Compact, Layout::Indented}) {
    constexpr std::size_t kMaxOutput = std::size_t{64} << 20;
    PodArray<char> direct;
    Kind root;
    const bool reformatted = reformat_json(text, layout, direct, root, kMaxOutput);
    if (reformatted != parsed.ok()) {
      // It gives up only on a valid text whose output would be too large.
      if (reformatted || write_json(parsed.value(), 0, layout).size() <= kMaxOutput) std::abort();
      continue;
    }
    if (!parsed.ok()) continue;
    const Document& doc = parsed.value();
    if (root != doc.kind(doc.root()) || view_of(direct) != write_json(doc, doc.root(), layout)) std::abort();
  }
  if (parsed.ok()) {
    const Document& doc = parsed.value();
    for (Layout layout : {Layout::Compact, Layout::Indented}) {
      std::string written = write_json(doc, doc.root(), layout);
      auto again = parse_json(written);
      if (!again.ok()) std::abort();
      if (write_json(again.value(), 0, layout) != written) std::abort();
    }
    if (!is_valid_utf8(text)) std::abort();  // JSON text is UTF-8 throughout
    document_limit_reason(doc);
    scan_for_markup(doc);
  } else if (parsed.error().message.empty() || parsed.error().line == 0) {
    std::abort();
  }
  parse_json_trimmed(text);
  contains_markup(text);
  utf16_length(text);
  trim(text);
  if (size < 4096) {
    beautify_text(text);
    minify_text(text);
    auto s = stringify_text(text);
    if (s.text) {
      auto back = unstringify_text(*s.text);
      if (!back.text) std::abort();
    }
  }
  return 0;
}
