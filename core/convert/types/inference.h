#pragma once
// The inference pass shared by every language writer: which declarations a
// sample gives, under which names, and what each member's type refers to.
//
// A declaration is claimed by name: the first value to claim a name stands for
// every later use of it, including uses from inside itself. Arrays whose first
// element is a record or an array hand the name on to that element.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/result.h"
#include "core/document/document.h"

namespace quillon::types {

// What a value looks like to the type writers.
enum class Shape { Null, String, Integer, Number, Boolean, EmptyArray, Array, Record };
Shape shape_of(const Document& doc, NodeId value);

// Follows first elements while the value is a non-empty array whose first
// element is a record or an array; counts the steps taken.
NodeId pass_on(const Document& doc, NodeId value, std::uint32_t& steps);

struct TypeMember {
  std::uint32_t index = 0;  // position in the record's member order
  // The declaration whose name this member's type uses: the one generated for
  // a record member, or for the elements of an array whose first element is a
  // record, an array or null. -1 when the type is spelled out.
  int target = -1;
  std::uint32_t levels = 0;  // array levels between the member value and the target's value
  NodeId end = 0;            // the value the target stands for, as seen from this member
  bool introduced = false;   // the target was first claimed by this member
  bool forward = false;      // the target was still being generated (an enclosing declaration)
};

struct TypeDeclaration {
  std::string name;
  NodeId value = 0;
  bool record = false;
  int parent = -1;                  // the declaration whose member introduced this one
  std::vector<TypeMember> members;  // records only, in member order
};

struct TypeModel {
  std::vector<TypeDeclaration> declarations;  // in the order claimed; the root is first
  std::vector<int> finish_order;              // a declaration follows everything it introduced
};

// Name of the declaration for member `key` of the declaration named `parent`.
using ChildName = std::function<std::string(std::string_view parent, std::string_view key)>;

// Iterative: nesting depth costs heap, not stack. With `clash`, a new name that
// differs from a claimed one but collides with it in the language (PHP class
// names ignore case) gets _2, _3, ...; later uses of the same name find that
// declaration again.
Result<TypeModel> infer_types(const Document& doc, NodeId root, std::string_view root_name,
                              const ChildName& child_name, std::string (*clash)(std::string_view) = nullptr);

}  // namespace quillon::types
