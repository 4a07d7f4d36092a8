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

  // Texts the host already holds (a file it read, a text it parsed) under their
  // own ids, so that the page can name one instead of sending megabytes again.
  // Only big texts are worth holding: small ones are cheap to send again.
  static constexpr std::size_t kHeldTextMinBytes = 256 * 1024;
  Id add_text(std::shared_ptr<const std::string> text);
  std::shared_ptr<const std::string> text(Id id) const;  // empty when unknown
  void release_text(Id id);

 private:
  mutable std::mutex mutex_;
  Id next_id_ = 1;
  std::unordered_map<Id, StoredDocument> entries_;
  std::unordered_map<Id, std::shared_ptr<const std::string>> texts_;
};

}  // namespace quillon
