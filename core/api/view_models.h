#pragma once
// The models the views keep over stored documents (a tree's open rows, a
// table, a node graph) under ids of their own, for the calls that follow to
// name. Calls on one model are serialised by its lock; different models run
// side by side on the pool. A model whose document has since been released is
// dropped when the next one of its kind opens (the page releases a replaced
// document as soon as the next one is parsed).

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "core/api/document_store.h"

namespace quillon {

template <class Model>
class ViewModels {
 public:
  struct Entry {
    template <class... ModelArgs>
    Entry(const DocumentStore& documents, DocumentStore::Id id, const Document& doc, ModelArgs&&... args)
        : store(&documents), document_id(id), document(&doc), model(std::forward<ModelArgs>(args)...) {}

    std::mutex mutex;
    const DocumentStore* store;  // only compared, never followed
    DocumentStore::Id document_id;
    const Document* document;  // only compared, never followed
    Model model;
  };

  std::uint64_t add(std::shared_ptr<Entry> entry) {
    std::lock_guard lock(mutex_);
    std::uint64_t id = next_id_++;
    entries_.emplace(id, std::move(entry));
    return id;
  }
  // Empty when the id is unknown or closed.
  std::shared_ptr<Entry> get(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : it->second;
  }
  std::shared_ptr<Entry> take(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(id);
    if (it == entries_.end()) return nullptr;
    auto entry = std::move(it->second);
    entries_.erase(it);
    return entry;
  }
  // Drops the models of `documents` whose document is no longer stored there.
  void drop_released(const DocumentStore& documents) {
    std::lock_guard lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end();) {
      const Entry& e = *it->second;
      bool released = e.store == &documents && documents.get(e.document_id).document.get() != e.document;
      it = released ? entries_.erase(it) : std::next(it);
    }
  }

 private:
  std::mutex mutex_;
  std::uint64_t next_id_ = 1;
  std::map<std::uint64_t, std::shared_ptr<Entry>> entries_;
};

}  // namespace quillon
