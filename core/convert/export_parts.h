#pragma once
// Pieces the export writers share; not part of the conversions' public face.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/document/document.h"

namespace quillon {

// The XML and SQL writers' forms for a text that is not JSON.
std::string xml_for_unparsed(std::string_view text);
std::string sql_for_unparsed(std::string_view text, std::string_view table);

// A record, for CSV and SQL: an object, or an array whose member names are its
// indices "0", "1", ...
inline bool is_record(const Document& doc, NodeId node) { return doc.is_container(node); }

inline constexpr NodeId kNoNode = static_cast<NodeId>(-1);

// The union of the member names of records, in order of first appearance.
class RecordColumns {
 public:
  void add(const Document& doc, NodeId record);
  std::size_t size() const { return names_.size(); }
  const std::vector<std::string>& names() const { return names_; }
  // The record's value for every column (kNoNode where it has none).
  void cells(const Document& doc, NodeId record, std::vector<NodeId>& out) const;

 private:
  std::vector<std::string> names_;
  std::unordered_map<std::string, std::uint32_t> index_;
};

// One UTF-8 (or WTF-8) character: its code point and byte length; an invalid
// byte reads as itself with length 1 and code point 0xFFFFFFFF.
struct CodePoint {
  std::uint32_t value;
  std::size_t length;
};
CodePoint decode_code_point(std::string_view text, std::size_t at);
inline constexpr std::uint32_t kInvalidCodePoint = 0xFFFFFFFF;

void append_indent(std::string& out, std::size_t level);  // two spaces a level

// A member name made into an XML element name: each character a name cannot
// hold becomes "_", and "_" goes before a first character that cannot start one.
std::string xml_element_name(std::string_view key);

}  // namespace quillon
