// The structural diff screen's calls. Both pane texts travel as arguments
// ("left", "right"); each is parsed by the pane rule (trimmed, blank is {}).
// An invalid side is part of the answer, not a call failure: the screen marks
// the side and shows no differences.
#include <string>

#include "core/api/registry.h"
#include "core/document/write.h"
#include "core/tools/diff/diff.h"
#include "core/tools/diff/side_text.h"

namespace quillon {

namespace {

void append_entry(std::string& out, const DiffEntry& e, const Document& left, const Document& right) {
  out += "{\"path\":";
  append_json_string(out, e.path);
  out += ",\"type\":\"";
  out += diff_type_name(e.type);
  out += '"';
  switch (e.type) {
    case DiffType::Added:
      out += ",\"value\":";
      append_json(out, right, e.right, Layout::Compact);
      break;
    case DiffType::Removed:
      out += ",\"value\":";
      append_json(out, left, e.left, Layout::Compact);
      break;
    case DiffType::Modified:
      out += ",\"left\":";
      append_json(out, left, e.left, Layout::Compact);
      out += ",\"right\":";
      append_json(out, right, e.right, Layout::Compact);
      break;
  }
  out += '}';
}

void append_side_error(std::string& out, const char* name, const Result<Document>& side) {
  out += name;
  if (side.ok()) {
    out += "null";
  } else {
    append_json_string(out, side.error().message);
  }
}

// Answer: {"leftValid","rightValid","leftError","rightError","entries",
// "counts":{"added","removed","modified"},"summary"}; entries and summary are
// empty and null while a side is invalid.
CallOutput diff_json_call(const CallInput& in) {
  auto left_text = in.args.string("left");
  auto right_text = in.args.string("right");
  if (!left_text || !right_text) return CallOutput::failure("diff_json needs the texts \"left\" and \"right\"");
  auto left = parse_side_text(*left_text);
  auto right = parse_side_text(*right_text);
  std::string out = "{\"leftValid\":";
  out += left.ok() ? "true" : "false";
  out += ",\"rightValid\":";
  out += right.ok() ? "true" : "false";
  append_side_error(out, ",\"leftError\":", left);
  append_side_error(out, ",\"rightError\":", right);
  if (!left.ok() || !right.ok()) {
    out += ",\"entries\":[],\"counts\":null,\"summary\":null}";
    return CallOutput::result(std::move(out));
  }
  auto entries = diff_values(left.value(), right.value());
  out += ",\"entries\":[";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i) out += ',';
    append_entry(out, entries[i], left.value(), right.value());
  }
  DiffCounts counts = count_diff_types(entries);
  out += "],\"counts\":{\"added\":" + std::to_string(counts.added) + ",\"removed\":" +
         std::to_string(counts.removed) + ",\"modified\":" + std::to_string(counts.modified) + "},\"summary\":";
  append_json_string(out, diff_summary_text(entries.size()));
  out += '}';
  return CallOutput::result(std::move(out));
}

CallOutput diff_format_side_call(const CallInput& in) {
  auto text = in.args.string("text");
  auto formatted = format_side_text(text ? *text : in.body);
  if (!formatted.ok()) return CallOutput::failure("Invalid JSON: " + formatted.error().message);
  std::string out = "{\"text\":";
  append_json_string(out, formatted.value());
  out += '}';
  return CallOutput::result(std::move(out));
}

}  // namespace

void register_diff_calls(std::vector<CallEntry>& table) {
  const auto S = ArgType::String;
  table.insert(table.end(), {
      {"diff_json", Lane::Pool, {{"left", S}, {"right", S}}, diff_json_call, "Structural differences between the texts \"left\" and \"right\""},
      {"diff_format_side", Lane::Pool, {{"text", S, kOptional}}, diff_format_side_call, "A diff side (\"text\" or the body) as indented JSON; blank gives {}"},
  });
}

}  // namespace quillon
