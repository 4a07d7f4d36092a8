// The structural diff screen's calls. Both pane texts travel as arguments
// ("left", "right") or are named by their held versions ("leftTextId",
// "rightTextId", see hold_text); each is parsed by the pane rule (trimmed, blank is {}).
// An invalid side is part of the answer, not a call failure: the screen marks
// the side and shows no differences.
#include <string>

#include "core/api/registry.h"
#include "core/document/json_builder.h"
#include "core/tools/diff/diff.h"
#include "core/tools/diff/side_text.h"

namespace quillon {

namespace {

void append_entry(JsonBuilder& b, const DiffEntry& e, const Document& left, const Document& right) {
  b.begin_object().field("path", e.path).field("type", diff_type_name(e.type));
  switch (e.type) {
    case DiffType::Added: b.key("value").value(right, e.right); break;
    case DiffType::Removed: b.key("value").value(left, e.left); break;
    case DiffType::Modified: b.key("left").value(left, e.left).key("right").value(right, e.right); break;
  }
  b.end();
}

void side_error(JsonBuilder& b, std::string_view name, const Result<Document>& side) {
  b.key(name);
  if (side.ok()) b.null();
  else b.string(side.error().message);
}

// Answer: {"leftValid","rightValid","leftError","rightError","entries",
// "counts":{"added","removed","modified"},"summary"}; entries and summary are
// empty and null while a side is invalid.
CallOutput diff_json_call(const CallInput& in) {
  auto left_text = text_arg(in, "left");
  auto right_text = text_arg(in, "right");
  if (!left_text.ok()) return CallOutput::failure(left_text.error().message);
  if (!right_text.ok()) return CallOutput::failure(right_text.error().message);
  if (!left_text.value() || !right_text.value())
    return CallOutput::failure("diff_json needs the texts \"left\" and \"right\" (or leftTextId and rightTextId)");
  auto left = parse_side_text(left_text.value()->text);
  auto right = parse_side_text(right_text.value()->text);
  JsonBuilder b;
  b.begin_object().field("leftValid", left.ok()).field("rightValid", right.ok());
  side_error(b, "leftError", left);
  side_error(b, "rightError", right);
  if (!left.ok() || !right.ok()) {
    b.key("entries").begin_array().end().field("counts", nullptr).field("summary", nullptr).end();
    return CallOutput::result(b.take());
  }
  auto entries = diff_values(left.value(), right.value());
  b.key("entries").begin_array();
  for (const DiffEntry& entry : entries) append_entry(b, entry, left.value(), right.value());
  b.end();
  DiffCounts counts = count_diff_types(entries);
  b.key("counts").begin_object();
  b.field("added", counts.added).field("removed", counts.removed).field("modified", counts.modified).end();
  b.field("summary", diff_summary_text(entries.size())).end();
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
  table.insert(table.end(), {
      {"diff_json", Lane::Pool, {{"left", S, kOptional}, {"right", S, kOptional}, {"leftTextId", C, kOptional}, {"rightTextId", C, kOptional}}, diff_json_call, "Structural differences between the texts \"left\" and \"right\" (or the held texts leftTextId, rightTextId)"},
      {"diff_format_side", Lane::Pool, {{"text", S, kOptional}}, diff_format_side_call, "A diff side (\"text\" or the body) as indented JSON; blank gives {}"},
  });
}

}  // namespace quillon
