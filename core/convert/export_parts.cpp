/*
 * Implements the helpers the export writers share. RecordColumns gathers column names across
 * records and maps each record's members onto those columns; decode_code_point reads one UTF-8
 * character; append_indent writes indentation. Every record must go through RecordColumns::add
 * before cells is used, because cells sizes its output to the names known at that moment.
 */
#include "core/convert/export_parts.h"

namespace quillon {

void RecordColumns::add(const Document& doc, NodeId record) {
  const std::uint32_t n = doc.size(record);
  const bool object = doc.kind(record) == Kind::Object;
  for (std::uint32_t i = 0; i < n; ++i) {
    // An array record's columns are its indices as decimal text, so [7,8] gives columns "0" and
    // "1", which it can share with an object that has a key "0".
    std::string name = object ? std::string(doc.key(record, i)) : std::to_string(i);
    // A name keeps the position where it first appeared; a key repeated within one object adds
    // nothing.
    if (index_.find(name) != index_.end()) continue;
    index_.emplace(name, static_cast<std::uint32_t>(names_.size()));
    names_.push_back(std::move(name));
  }
}

void RecordColumns::cells(const Document& doc, NodeId record, std::vector<NodeId>& out) const {
  // Every slot starts as kNoNode, so a missing member reads as absent; if a record repeats a key,
  // the later child takes the slot.
  out.assign(names_.size(), kNoNode);
  const std::uint32_t n = doc.size(record);
  const bool object = doc.kind(record) == Kind::Object;
  std::string name;
  for (std::uint32_t i = 0; i < n; ++i) {
    if (object) name.assign(doc.key(record, i));
    else name = std::to_string(i);
    auto it = index_.find(name);
    if (it != index_.end()) out[it->second] = doc.child(record, i);
  }
}

CodePoint decode_code_point(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char b0 = byte(at);
  if (b0 < 0x80) return {b0, 1};
  std::size_t length;
  std::uint32_t value;
  // 0xC0 and 0xC1 are left out because they can only start overlong two-byte forms, and F5–FF
  // start no valid sequence.
  if (b0 >= 0xC2 && b0 <= 0xDF) { length = 2; value = b0 & 0x1F; }
  else if (b0 >= 0xE0 && b0 <= 0xEF) { length = 3; value = b0 & 0x0F; }
  else if (b0 >= 0xF0 && b0 <= 0xF4) { length = 4; value = b0 & 0x07; }
  else return {kInvalidCodePoint, 1};
  // A sequence that would run past the end, or a byte without the 10xxxxxx continuation pattern,
  // is invalid; both give length 1, so the caller steps on by one byte.
  if (at + length > text.size()) return {kInvalidCodePoint, 1};
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char b = byte(at + i);
    if ((b & 0xC0) != 0x80) return {kInvalidCodePoint, 1};
    value = (value << 6) | (b & 0x3F);
  }
  // Overlong forms and values beyond Unicode are invalid; surrogates (WTF-8) are kept.
  if ((length == 3 && value < 0x800) || (length == 4 && (value < 0x10000 || value > 0x10FFFF)))
    return {kInvalidCodePoint, 1};
  return {value, length};
}

void append_indent(std::string& out, std::size_t level) { out.append(2 * level, ' '); }

}  // namespace quillon
