#pragma once
// Type expressions: how each language spells the type of a sample value.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/convert/types/inference.h"
#include "core/document/document.h"

namespace quillon::types {

struct TypeSpelling {
  std::string_view null_type, string_type, integer_type, number_type, boolean_type, empty_array;
  std::string_view array_open, array_close;  // E -> open + E + close
  bool arrays_untyped = false;               // PHP: every array is `array`
};

// The expression of `value`; a record (at any array depth) is spelled `record_name`.
std::string type_expression(const Document& doc, NodeId value, std::string_view record_name,
                            const TypeSpelling& spelling);

// `inner` wrapped in `levels` array levels.
std::string array_of(std::string_view inner, std::uint32_t levels, const TypeSpelling& spelling);

// The type a member names when its value, seen through its arrays, is a record
// with a declaration of its own (the members of Go, Java, C#, Rust, Kotlin and
// Swift): that name in as many array levels as the member value has.
bool names_declaration(const Document& doc, const TypeMember& member);

// The type of `member` of record `decl` in those writers: the name of the
// declaration it names, in its array levels, or else its value's expression.
std::string member_type(const Document& doc, const TypeModel& model, const TypeDeclaration& decl,
                        const TypeMember& member, const TypeSpelling& spelling);

// Tells whether `word` occurs in `text` as a whole identifier.
bool uses_word(std::string_view text, std::string_view word);

}  // namespace quillon::types
