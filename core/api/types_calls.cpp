// The type generator's call: the sample JSON text is the body, the answer is
// the generated code as the bulk body, or the message the screen shows.
#include <string>

#include "core/api/registry.h"
#include "core/convert/types/types.h"

namespace quillon {

namespace {

CallOutput generate_types_call(const CallInput& in) {
  auto id = *in.args.string("language");
  auto language = find_type_language(id);
  if (!language) return CallOutput::failure("Unknown language: " + std::string(id));
  std::string_view root_name = in.args.string("rootName").value_or("Root");
  auto generated = generate_types_from_text(in.body, *language, root_name);
  if (!generated.ok()) return CallOutput::failure(generated.error().message);
  return CallOutput::bulk("null", std::move(generated.value()));
}

}  // namespace

void register_types_calls(std::vector<CallEntry>& table) {
  table.insert(table.end(), {
      {"generate_types", Lane::Pool, {{"language", ArgType::String}, {"rootName", ArgType::String, kOptional}}, generate_types_call, "Typed model declarations for the JSON body; the code as the body"},
  });
}

}  // namespace quillon
