#pragma once
// Documents parsed for the interface live here, in the host, under a numeric
// id; the page keeps only the id and asks for what it draws. Thread-safe.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "core/document/document.h"

namespace quillon {

struct StoredDocument {
  std::shared_ptr<const Document> document;
  std::shared_ptr<const std::string> text;  // the text it was parsed from
};

class DocumentStore {
 public:
  using Id = std::uint64_t;

  Id add(StoredDocument entry);
  // Empty pointers when the id is unknown or released.
  StoredDocument get(Id id) const;
  void release(Id id);
  void clear();

 private:
  mutable std::mutex mutex_;
  Id next_id_ = 1;
  std::unordered_map<Id, StoredDocument> entries_;
};

}  // namespace quillon
