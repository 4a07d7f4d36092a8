#pragma once
// Answers that hand the editor a new text (the text actions, Fix): the text is
// the bulk body; a big one is also held under "textId", since the editor is
// about to show it and the next parse or check of it need not send it back.

#include <string>

#include "core/api/call_table.h"
#include "core/document/json_builder.h"

namespace quillon {

// `fields` is the answer's object, still open; this adds "textId" when the text
// is held, closes it and answers with `text` as the body. With `hold` (the call's
// "hold" argument) a held text is not sent at all: the answer gives its "length"
// in UTF-16 units and the page fetches it in pieces (text_piece), since one answer
// of 100 MB holds the page for seconds.
CallOutput text_answer(JsonBuilder& fields, std::string text, DocumentStore& documents, bool hold = false);

}  // namespace quillon
