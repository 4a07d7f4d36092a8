// What the core offers: the interface and the CLI list the calls with their
// declared arguments.
#include <string>

#include "core/api/registry.h"
#include "core/document/json_builder.h"

namespace quillon {

namespace {

// Maps each declared argument type to the name the listing shows. The trailing return covers a
// value outside the enumerators the switch names.
const char* arg_type_name(ArgType type) {
  switch (type) {
    case ArgType::String: return "string";
    case ArgType::Number: return "number";
    case ArgType::Count: return "count";
    case ArgType::Bool: return "boolean";
    case ArgType::Array: return "array";
    case ArgType::Object: return "object";
    case ArgType::Any: return "any";
  }
  return "any";
}

// Ignores its input and writes one object per entry, in call-table order. Each object holds the
// entry's name, its summary and an args array of {name, type, required}. For example, the entry
// registered below declares no arguments, so it lists as {"name":"list_calls", …, "args":[]}.
CallOutput list_calls(const CallInput&) {
  JsonBuilder b;
  b.begin_array();
  for (const CallEntry& entry : call_table()) {
    b.begin_object().field("name", entry.name).field("summary", entry.summary).key("args").begin_array();
    for (const ArgSpec& arg : entry.args)
      b.begin_object().field("name", arg.name).field("type", arg_type_name(arg.type)).field("required", arg.required).end();
    // The first end closes the args array and the second closes the call's object.
    b.end().end();
  }
  b.end();
  return CallOutput::result(b.take());
}

}  // namespace

// Appends to the table instead of replacing it, so entries that other areas registered before stay
// in place.
void register_listing_calls(std::vector<CallEntry>& table) {
  table.insert(table.end(), {
      {"list_calls", Lane::Pool, {}, list_calls, "Lists every core call with its arguments and summary"},
  });
}

}  // namespace quillon
