#pragma once
// A JSON text written again, compact or indented, straight from the text:
// the same bytes as write_json of parse_json's Document (member order,
// repeated names, number and string forms included), without building the
// Document. Formatting a file from the command line pays mostly for memory
// first touched; this way touches the input and the output only.

#include <cstddef>
#include <string_view>

#include "core/common/pod_array.h"
#include "core/document/document.h"
#include "core/document/write.h"

namespace quillon {

// Writes the text's value with `layout` into `out` and sets `root` to its
// kind. False when the text is not JSON, or when the output would pass
// `max_output` bytes (deep nesting, indented, grows fast): the Document's way
// then gives the message, or writes the text in pieces.
bool reformat_json(std::string_view text, Layout layout, PodArray<char>& out, Kind& root,
                   std::size_t max_output);

}  // namespace quillon
