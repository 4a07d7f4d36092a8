// The stats view's call: the figures of a stored document from one walk.
//
// document_stats {documentId} → {stats: null | {totalKeys, totalValues,
//   maxDepth, arrayCount, objectCount, stringCount, numberCount, booleanCount,
//   nullCount, stringLength, valueTypes: [{type, count}], averageDepth,
//   complexity: "low"|"medium"|"high"}}
//   stats is null for a root of null, false, 0 or "". stringLength counts
//   UTF-16 units; valueTypes are in the order the walk first met them;
//   averageDepth is maxDepth / totalValues with two decimals.
#include "core/api/document_store.h"
#include "core/api/registry.h"
#include "core/document/json_builder.h"
#include "core/views/stats/json_stats.h"

namespace quillon {

namespace {

const char* complexity_name(Complexity c) {
  switch (c) {
    case Complexity::High: return "high";
    case Complexity::Medium: return "medium";
    case Complexity::Low: return "low";
  }
  return "low";
}

CallOutput document_stats(const CallInput& in) {
  StoredDocument stored = in.documents.get(*in.args.count("documentId"));
  if (!stored.document) return CallOutput::failure("Unknown document");
  auto stats = compute_stats(*stored.document);
  JsonBuilder b;
  b.begin_object().key("stats");
  if (!stats) return CallOutput::result(b.null().end().take());
  const JsonStats& s = *stats;
  b.begin_object()
      .field("totalKeys", s.total_keys)
      .field("totalValues", s.total_values)
      .field("maxDepth", s.max_depth)
      .field("arrayCount", s.array_count)
      .field("objectCount", s.object_count)
      .field("stringCount", s.string_count)
      .field("numberCount", s.number_count)
      .field("booleanCount", s.boolean_count)
      .field("nullCount", s.null_count)
      .field("stringLength", s.string_length)
      .key("valueTypes")
      .begin_array();
  for (std::size_t i = 0; i < s.types_met; ++i)
    b.begin_object().field("type", stats_type_name(s.type_order[i])).field("count", s.count_of(s.type_order[i])).end();
  b.end()
      .field("averageDepth", average_depth_text(s))
      .field("complexity", complexity_name(structure_complexity(s)))
      .end()
      .end();
  return CallOutput::result(b.take());
}

}  // namespace

void register_stats_calls(std::vector<CallEntry>& table) {
  table.insert(table.end(), {
      {"document_stats", Lane::Pool, {{"documentId", ArgType::Count}}, document_stats, "The stats view's figures of a stored document"},
  });
}

}  // namespace quillon
