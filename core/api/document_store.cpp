/*
 * Keeps parsed documents and held texts in two maps guarded by one mutex, each entry under an id
 * from one counter shared by both maps, so a document id never equals a text id. Lookups return
 * copies of the shared pointers, so an entry released meanwhile stays alive for its caller. clear
 * empties both maps but keeps the counter.
 */
#include "core/api/document_store.h"

namespace quillon {

DocumentStore::Id DocumentStore::add(StoredDocument entry) {
  std::lock_guard lock(mutex_);
  // Post-increment hands out 1 first, and a released id is not handed out again.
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
  texts_.clear();
}

DocumentStore::Id DocumentStore::add_text(std::shared_ptr<const std::string> text) {
  std::lock_guard lock(mutex_);
  Id id = next_id_++;
  texts_.emplace(id, std::move(text));
  return id;
}

std::shared_ptr<const std::string> DocumentStore::text(Id id) const {
  std::lock_guard lock(mutex_);
  auto it = texts_.find(id);
  return it == texts_.end() ? nullptr : it->second;
}

void DocumentStore::release_text(Id id) {
  std::lock_guard lock(mutex_);
  texts_.erase(id);
}

}  // namespace quillon
