/*
 * Closes an answer carrying a new text; a text of at least kHeldTextMinBytes is stored under an
 * id, then sent as the body or, with hold, replaced by its length.
 */
#include "core/api/text_answer.h"

#include <memory>

#include "core/api/document_store.h"
#include "core/common/text.h"

namespace quillon {

CallOutput text_answer(JsonBuilder& fields, std::string text, DocumentStore& documents, bool hold) {
  if (text.size() >= DocumentStore::kHeldTextMinBytes) {
    auto held = std::make_shared<const std::string>(std::move(text));
    fields.field("textId", documents.add_text(held));
    if (hold) return CallOutput::result(fields.field("length", utf16_length(*held)).end().take());
    fields.end();
    return CallOutput::bulk(fields.take(), *held);
  }
  // Smaller texts get no id and move straight into the body.
  fields.end();
  return CallOutput::bulk(fields.take(), std::move(text));
}

}  // namespace quillon
