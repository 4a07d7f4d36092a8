// Calls about the table itself: the interface and the CLI list what the core offers.
#include <string>

#include "core/api/registry.h"
#include "core/document/write.h"

namespace quillon {

void register_table_calls(std::vector<CallEntry>& table) {
  table.push_back({"list_calls", "Lists every core call with its summary", Lane::Pool,
                   [](const CallInput&) {
                     std::string out = "[";
                     bool first = true;
                     for (const auto& entry : call_table()) {
                       if (!first) out += ',';
                       first = false;
                       out += "{\"name\":";
                       append_json_string(out, entry.name);
                       out += ",\"summary\":";
                       append_json_string(out, entry.summary);
                       out += '}';
                     }
                     out += ']';
                     return CallOutput::result(std::move(out));
                   }});
}

}  // namespace quillon
