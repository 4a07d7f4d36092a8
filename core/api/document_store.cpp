#include "core/api/document_store.h"

namespace quillon {

DocumentStore::Id DocumentStore::add(StoredDocument entry) {
  std::lock_guard lock(mutex_);
  Id id = next_id_++;
  entries_.emplace(id, std::move(entry));
  return id;
}

StoredDocument DocumentStore::get(Id id) const {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(id);
  return it == entries_.end() ? StoredDocument{} : it->second;
}

void DocumentStore::release(Id id) {
  std::lock_guard lock(mutex_);
  entries_.erase(id);
}

void DocumentStore::clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace quillon
