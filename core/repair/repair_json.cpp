/*
 * Drives the Fix action. Valid input is only reformatted; otherwise the ordered rewrites run and
 * the first candidate that parses wins, in the order rewritten text, engine on the rewritten text,
 * engine on the trimmed input. Output is indented unless the indentation would grow too large.
 * fix_json turns the repair into the status and message the workspace shows.
 */
#include "core/repair/repair_json.h"

#include <cstdint>
#include <optional>

#include "core/common/text.h"
#include "core/document/parse.h"
#include "core/document/write.h"
#include "core/repair/repair_engine.h"
#include "core/repair/text_rewrites.h"

namespace quillon {

namespace {

// Bytes of indentation the indented form would add, counted up to `limit`.
std::size_t indentation_bytes(const Document& doc, std::size_t limit) {
  struct Item {
    NodeId node;
    std::size_t depth;
  };
  std::vector<Item> stack{{doc.root(), 0}};
  std::size_t total = 0;
  // The walk stops as soon as the total passes the limit, so only whether the limit is exceeded is
  // exact, not the count itself.
  while (!stack.empty() && total <= limit) {
    const Item item = stack.back();
    stack.pop_back();
    if (!doc.is_container(item.node) || doc.size(item.node) == 0) continue;
    const std::uint32_t count = doc.size(item.node);
    // Each child line costs a line break plus 2*(depth+1) spaces, and the closing line a break
    // plus 2*depth spaces; an array [1,2,3] at depth 0 adds 3*3 + 1 = 10 bytes. Empty containers
    // were skipped above and add nothing.
    total += count * (2 * (item.depth + 1) + 1) + 2 * item.depth + 1;
    for (std::uint32_t k = 0; k < count; ++k) stack.push_back({doc.child(item.node, k), item.depth + 1});
  }
  return total;
}

// Indented by two spaces, unless the nesting is so deep that the indentation
// (which grows with the square of the depth: a million nested arrays would
// need a terabyte) would swamp the text; then compact, still valid JSON.
std::optional<std::string> indented_if_valid(std::string_view text) {
  auto doc = parse_json(text);
  if (!doc.ok()) return std::nullopt;
  // Sixteen bytes of indentation per input byte plus 64 MiB are allowed before compact output is
  // chosen; a 1 MB input allows about 80 MB.
  const std::size_t limit = 16 * text.size() + (64u << 20);
  const Layout layout = indentation_bytes(doc.value(), limit) > limit ? Layout::Compact : Layout::Indented;
  return write_json(doc.value(), doc.value().root(), layout);
}

std::optional<std::string> engine_then_indent(std::string_view text) {
  auto repaired = repair_engine(text);
  if (!repaired.ok()) return std::nullopt;
  return indented_if_valid(repaired.value());
}

}  // namespace

RepairResult repair_json(std::string_view text) {
  RepairResult result;
  const std::string_view input = trim(text);
  if (input.empty()) return result;

  if (auto valid = indented_if_valid(input)) {
    return {std::move(*valid), true, {"JSON is already valid"}};
  }

  RewriteOutcome rewritten = apply_rewrites(input);
  if (auto valid = indented_if_valid(rewritten.text)) {
    rewritten.notes.emplace_back("JSON successfully fixed and formatted!");
    return {std::move(*valid), true, std::move(rewritten.notes)};
  }
  if (auto repaired = engine_then_indent(rewritten.text)) {
    rewritten.notes.emplace_back("Repaired remaining syntax with the local engine");
    return {std::move(*repaired), true, std::move(rewritten.notes)};
  }
  // The engine then gets the trimmed input without any rewrite, and the result carries only the
  // engine's own note.
  if (auto repaired = engine_then_indent(input)) {
    return {std::move(*repaired), true, {"Repaired JSON with the local engine"}};
  }

  // Nothing parsed: success stays false and the rewritten text is handed back, with the rewrites'
  // notes when they changed anything.
  result.fixed = std::move(rewritten.text);
  if (rewritten.changed) {
    result.changes = std::move(rewritten.notes);
    result.changes.emplace_back("Some fixes applied but JSON is still invalid");
  } else {
    result.changes = {"Could not fix automatically"};
  }
  return result;
}

FixOutcome fix_json(std::string_view editor_text) {
  FixOutcome outcome;
  if (is_blank(editor_text)) {
    outcome.message = "Please add JSON first!";
    return outcome;
  }
  // Validity is judged on the trimmed text, while repair_json receives the editor text as is and
  // trims it itself.
  if (parse_json(trim(editor_text)).ok()) {
    outcome.status = FixStatus::AlreadyValid;
    outcome.message = "JSON is already valid!";
    return outcome;
  }
  outcome.repair = repair_json(editor_text);
  if (outcome.repair.success) {
    outcome.status = FixStatus::Fixed;
    outcome.notice = "success";
    outcome.message = "JSON fixed successfully!";
    outcome.replaces_text = true;
  } else if (outcome.repair.fixed != editor_text) {
    outcome.status = FixStatus::Partial;
    outcome.notice = "warning";
    outcome.message = "Partial fix applied. Some errors may remain.";
    outcome.replaces_text = true;
  } else {
    outcome.status = FixStatus::Failed;
    outcome.notice = "error";
    outcome.message = "Could not fix JSON automatically.";
  }
  return outcome;
}

const char* fix_status_name(FixStatus status) {
  switch (status) {
    case FixStatus::Empty: return "empty";
    case FixStatus::AlreadyValid: return "valid";
    case FixStatus::Fixed: return "fixed";
    case FixStatus::Partial: return "partial";
    case FixStatus::Failed: return "failed";
  }
  return "failed";
}

}  // namespace quillon
