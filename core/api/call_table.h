#pragma once
// The call table: the one entry through which the host (POST app://quillon/core/<name>)
// and the CLI reach the core. A call takes a JSON object of arguments and an
// optional bulk body (a document text, say) and answers ok with a JSON result
// (and optionally a bulk body), or an error message.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/document/document.h"

namespace quillon {

class DocumentStore;

// Which worker runs a call in the host: parses run one after another in the
// ordered parse lane; everything else runs on the pool.
enum class Lane { Parse, Pool };

struct CallInput {
  const Document& args;   // always an object (an empty one when none was given)
  std::string_view body;  // bulk request body, may be empty
  DocumentStore& documents;
};

struct CallOutput {
  bool ok = true;
  std::string json;   // result as JSON text when ok ("null" when empty)
  std::string body;   // optional bulk answer; when set, the host sends it instead of `json`
  std::string error;  // message when not ok

  static CallOutput result(std::string json) { return CallOutput{true, std::move(json), {}, {}}; }
  static CallOutput failure(std::string message) { return CallOutput{false, {}, {}, std::move(message)}; }
};

using CallHandler = std::function<CallOutput(const CallInput&)>;

struct CallEntry {
  std::string name;
  std::string summary;  // one line, shown by list_calls
  Lane lane = Lane::Pool;
  CallHandler handler;
};

// All calls, sorted by name. Built once.
const std::vector<CallEntry>& call_table();
const CallEntry* find_call(std::string_view name);

// The answer to a call naming a text (textId) the host no longer holds; the page
// then sends the text itself.
inline constexpr const char* kUnknownText = "The host no longer holds that text.";

// A call's body: `body` itself or, when it is empty and `args` names a text the
// host holds ({"textId": n}), that text, kept alive by `held`. False when the
// named text is no longer held (answer kUnknownText).
bool resolve_body(const Document& args, std::string_view& body, std::shared_ptr<const std::string>& held,
                  DocumentStore& documents);

// Parses `args_json` (empty means {}), runs the call and catches nothing that
// the handler would not: handlers answer failures as values. Unknown names,
// arguments that are not a JSON object and missing arguments answer errors.
CallOutput call(std::string_view name, std::string_view args_json, std::string_view body,
                DocumentStore& documents);

// Argument readers for handlers: nullopt when absent or of another kind.
std::optional<std::string_view> arg_string(const CallInput& in, std::string_view name);
std::optional<double> arg_number(const CallInput& in, std::string_view name);
std::optional<bool> arg_bool(const CallInput& in, std::string_view name);
std::optional<NodeId> arg_node(const CallInput& in, std::string_view name);

// Each area registers its calls here (one function per area, defined in
// core/api/<area>_calls.cpp).
void register_api_calls(std::vector<CallEntry>& table);

}  // namespace quillon
