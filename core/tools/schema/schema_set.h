#pragma once
// The schemas one validation can reach: the user's schema and, when it refers
// to them, the ready-made schemas of the library. Knows each schema object's
// base address (`$id`), the anchors (`$anchor`, `$dynamicAnchor`, draft-07
// "#name" ids) and resolves `$ref` values inside these documents only: an
// address outside them is never fetched, and resolving it fails with a
// message naming it.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/common/result.h"
#include "core/document/document.h"
#include "core/tools/schema/schema_keywords.h"

namespace quillon {

// Library schemas are reached by address (library_schema_address).
inline constexpr std::string_view kLibraryAddressPrefix = "quillon:schema-library/";

class SchemaSet {
 public:
  explicit SchemaSet(const Document& schema);
  SchemaSet(const SchemaSet&) = delete;
  SchemaSet& operator=(const SchemaSet&) = delete;

  SchemaDraft draft() const { return draft_; }
  const Document& doc(std::uint16_t index) const { return *docs_[index].doc; }

  // The compiled keywords of an object schema node.
  SchemaKeywords& keywords(SchemaAt at);

  // Resolves `keyword` ("$ref" or "$dynamicRef") with the value `reference`,
  // written in the schema object `from`.
  ResolvedRef resolve(SchemaAt from, std::string_view keyword, std::string_view reference);

  // The node of the dynamic anchor `name` in a resource, if it declares one.
  std::optional<SchemaAt> dynamic_anchor(std::uint32_t resource, std::string_view name) const;
  bool has_dynamic_anchors() const { return has_dynamic_anchors_; }
  std::size_t resource_count() const { return resources_.size(); }
  // Whether any schema reached so far uses unevaluatedItems/Properties.
  bool uses_unevaluated() const { return uses_unevaluated_; }

 private:
  struct Resource {
    std::uint16_t doc;
    NodeId node;
    std::string uri;
    std::vector<std::pair<std::string, NodeId>> dynamic_anchors;
  };
  struct Doc {
    const Document* doc;
    std::vector<std::uint32_t> resource_of;  // per node
    std::vector<int> slots;                  // per node: index in compiled, -1 before first use
  };

  void index(std::uint16_t doc_index, std::string root_uri);
  std::optional<std::uint32_t> load_library(std::string_view address);

  SchemaDraft draft_ = SchemaDraft::Draft7;
  std::deque<Document> owned_;  // library schemas, parsed on first reference
  std::vector<Doc> docs_;
  std::vector<Resource> resources_;
  std::unordered_map<std::string, std::uint32_t> resource_by_uri_;
  std::unordered_map<std::string, SchemaAt> anchors_;  // "uri#name"
  std::vector<std::unique_ptr<SchemaKeywords>> compiled_;
  bool has_dynamic_anchors_ = false;
  bool uses_unevaluated_ = false;
};

}  // namespace quillon
