#pragma once
// Puts a document in the store as a parse would store it, without depending on
// the parse call's answer; answers its id as the calls' JSON writes it.

#include <memory>
#include <string>
#include <string_view>

#include "core/api/document_store.h"
#include "tests/core/parsed_document.h"

namespace quillon::test {

inline std::string add_document(DocumentStore& store, std::string_view json) {
  auto stored = std::make_shared<const Document>(parsed(json));
  return std::to_string(store.add(StoredDocument{stored, std::make_shared<const std::string>(json)}));
}

}  // namespace quillon::test
