// The structural diff screen's calls. Both pane texts travel as arguments
// ("left", "right") or are named by their held versions ("leftTextId",
// "rightTextId", see hold_text); each is parsed by the pane rule (trimmed, blank is {}).
// An invalid side is part of the answer, not a call failure: the screen marks
// the side and shows no differences.
//
// Two big documents can differ in a hundred thousand places: diff_json can answer
// the first `limit` entries only, and diff_entries answers any range of them. The
// last comparison of two held texts is kept (its entries already written as JSON),
// so paging through it neither parses nor compares again.
//
// With "clipped": true a value whose compact JSON is longer than kShownUnits comes as
// "valueText" ("leftText", "rightText"): its first kShownUnits UTF-16 units. A list row
// shows no more, and a difference of a whole 50 MB document would otherwise cross to the
// page, be parsed there and written out again to be clipped. The whole value is the
// same entry asked for without "clipped".
#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/api/registry.h"
#include "core/common/text.h"
#include "core/document/json_builder.h"
#include "core/tools/diff/diff.h"
#include "core/tools/diff/side_text.h"

namespace quillon {

namespace {

constexpr std::size_t kShownUnits = 64;

std::string compact(const Document& doc, NodeId node) {
  JsonBuilder b;
  b.value(doc, node);
  return b.take();
}

// One entry written whole, and clipped when one of its values is long (else empty: the
// whole entry is short enough to show).
struct EntryTexts {
  std::string whole;
  std::string clipped;
};

EntryTexts entry_texts(const DiffEntry& e, const Document& left, const Document& right) {
  std::vector<std::pair<const char*, std::string>> values;
  switch (e.type) {
    case DiffType::Added: values.emplace_back("value", compact(right, e.right)); break;
    case DiffType::Removed: values.emplace_back("value", compact(left, e.left)); break;
    case DiffType::Modified:
      values.emplace_back("left", compact(left, e.left));
      values.emplace_back("right", compact(right, e.right));
      break;
  }
  JsonBuilder whole, clipped;
  bool long_value = false;
  whole.begin_object().field("path", e.path).field("type", diff_type_name(e.type));
  clipped.begin_object().field("path", e.path).field("type", diff_type_name(e.type));
  for (const auto& [key, json] : values) {
    whole.raw_field(key, json);
    // Bytes bound the units from above: only a long text needs counting.
    const std::string_view shown = json.size() <= kShownUnits ? std::string_view(json) : utf16_prefix(json, kShownUnits);
    if (shown.size() == json.size()) {
      clipped.raw_field(key, json);
    } else {
      long_value = true;
      clipped.field(std::string(key) + "Text", shown);
    }
  }
  return {whole.end().take(), long_value ? clipped.end().take() : std::string()};
}

// One comparison of two texts, its entries written as JSON once.
struct Comparison {
  bool left_valid = false;
  bool right_valid = false;
  std::optional<std::string> left_error;
  std::optional<std::string> right_error;
  std::vector<std::string> entries;
  // Per entry, its clipped form when that differs (see entry_texts).
  std::vector<std::string> clipped;
  DiffCounts counts{};
};

// key(name) then entries [from, from + count), clipped where asked and they differ.
void entries_page(JsonBuilder& b, std::string_view name, const Comparison& c, std::size_t from, std::size_t count,
                  bool clipped) {
  if (!clipped) {
    b.raw_page(name, c.entries, from, count);
    return;
  }
  b.key(name).begin_array();
  const std::size_t end = from + std::min(count, c.entries.size() - std::min(from, c.entries.size()));
  for (std::size_t i = from; i < end; ++i) b.raw(c.clipped[i].empty() ? c.entries[i] : c.clipped[i]);
  b.end();
}

std::shared_ptr<const Comparison> compare_texts(std::string_view left_text, std::string_view right_text) {
  auto left = parse_side_text(left_text);
  auto right = parse_side_text(right_text);
  auto out = std::make_shared<Comparison>();
  out->left_valid = left.ok();
  out->right_valid = right.ok();
  if (!left.ok()) out->left_error = left.error().message;
  if (!right.ok()) out->right_error = right.error().message;
  if (!left.ok() || !right.ok()) return out;
  auto entries = diff_values(left.value(), right.value());
  out->counts = count_diff_types(entries);
  out->entries.reserve(entries.size());
  out->clipped.reserve(entries.size());
  for (const DiffEntry& entry : entries) {
    auto texts = entry_texts(entry, left.value(), right.value());
    out->entries.push_back(std::move(texts.whole));
    out->clipped.push_back(std::move(texts.clipped));
  }
  return out;
}

// The last comparison of two held texts, known by the texts themselves: a text
// released and held again under a new id is another text.
struct CachedComparison {
  std::weak_ptr<const std::string> left;
  std::weak_ptr<const std::string> right;
  std::shared_ptr<const Comparison> result;
};
std::mutex cache_mutex;
CachedComparison cache;

std::shared_ptr<const Comparison> comparison(const NamedText& left, const NamedText& right) {
  if (!left.held || !right.held) return compare_texts(left.text, right.text);
  {
    std::lock_guard lock(cache_mutex);
    if (cache.result && cache.left.lock() == left.held && cache.right.lock() == right.held) return cache.result;
  }
  auto fresh = compare_texts(left.text, right.text);
  std::lock_guard lock(cache_mutex);
  cache = {left.held, right.held, fresh};
  return fresh;
}

Result<std::shared_ptr<const Comparison>> comparison_of(const CallInput& in, std::string_view call_name) {
  auto left_text = text_arg(in, "left");
  auto right_text = text_arg(in, "right");
  if (!left_text.ok()) return Result<std::shared_ptr<const Comparison>>::failure(left_text.error().message);
  if (!right_text.ok()) return Result<std::shared_ptr<const Comparison>>::failure(right_text.error().message);
  if (!left_text.value() || !right_text.value())
    return Result<std::shared_ptr<const Comparison>>::failure(std::string(call_name) +
                                                              " needs the texts \"left\" and \"right\" (or leftTextId and rightTextId)");
  return Result<std::shared_ptr<const Comparison>>::success(comparison(*left_text.value(), *right_text.value()));
}

// Answer: {"leftValid","rightValid","leftError","rightError","entries",
// "counts":{"added","removed","modified"},"summary"}; entries and summary are
// empty and null while a side is invalid. With "limit", entries holds the first
// `limit` only; the counts and summary stay whole.
CallOutput diff_json_call(const CallInput& in) {
  auto compared = comparison_of(in, "diff_json");
  if (!compared.ok()) return CallOutput::failure(compared.error().message);
  const Comparison& c = *compared.value();
  JsonBuilder b;
  b.begin_object().field("leftValid", c.left_valid).field("rightValid", c.right_valid);
  b.key("leftError").string_or_null(c.left_error);
  b.key("rightError").string_or_null(c.right_error);
  if (!c.left_valid || !c.right_valid) {
    b.key("entries").begin_array().end().field("counts", nullptr).field("summary", nullptr).end();
    return CallOutput::result(b.take());
  }
  entries_page(b, "entries", c, 0, in.args.count("limit").value_or(c.entries.size()), in.args.boolean("clipped").value_or(false));
  b.key("counts").begin_object();
  b.field("added", c.counts.added).field("removed", c.counts.removed).field("modified", c.counts.modified).end();
  b.field("summary", diff_summary_text(c.entries.size())).end();
  return CallOutput::result(b.take());
}

// Answer: {"from","total","entries"}: the entries from `from` on, at most `count`.
CallOutput diff_entries_call(const CallInput& in) {
  auto compared = comparison_of(in, "diff_entries");
  if (!compared.ok()) return CallOutput::failure(compared.error().message);
  const Comparison& c = *compared.value();
  if (!c.left_valid || !c.right_valid) return CallOutput::failure("Invalid JSON: the sides cannot be compared");
  const std::size_t from = in.args.count("from").value_or(0);
  JsonBuilder b;
  b.begin_object().field("from", from).field("total", c.entries.size());
  entries_page(b, "entries", c, from, in.args.count("count").value_or(c.entries.size()), in.args.boolean("clipped").value_or(false));
  b.end();
  return CallOutput::result(b.take());
}

CallOutput diff_format_side_call(const CallInput& in) {
  auto formatted = format_side_text(in.args.string("text").value_or(in.body));
  if (!formatted.ok()) return CallOutput::failure("Invalid JSON: " + formatted.error().message);
  return CallOutput::result(json_object_with("text", formatted.value()));
}

}  // namespace

void register_diff_calls(std::vector<CallEntry>& table) {
  const auto S = ArgType::String;
  const auto C = ArgType::Count;
  const auto B = ArgType::Bool;
  table.insert(table.end(), {
      {"diff_entries", Lane::Pool, {{"left", S, kOptional}, {"right", S, kOptional}, {"leftTextId", C, kOptional}, {"rightTextId", C, kOptional}, {"from", C, kOptional}, {"count", C, kOptional}, {"clipped", B, kOptional}}, diff_entries_call, "The differences from \"from\" on (at most \"count\") between two texts, as diff_json names them; the last comparison of two held texts is kept"},
      {"diff_json", Lane::Pool, {{"left", S, kOptional}, {"right", S, kOptional}, {"leftTextId", C, kOptional}, {"rightTextId", C, kOptional}, {"limit", C, kOptional}, {"clipped", B, kOptional}}, diff_json_call, "Structural differences between the texts \"left\" and \"right\" (or the held texts leftTextId, rightTextId); \"limit\" answers the first entries only; \"clipped\" sends a long value's first 64 UTF-16 units as \"valueText\" (\"leftText\", \"rightText\")"},
      {"diff_format_side", Lane::Pool, {{"text", S, kOptional}}, diff_format_side_call, "A diff side (\"text\" or the body) as indented JSON; blank gives {}"},
  });
}

}  // namespace quillon
