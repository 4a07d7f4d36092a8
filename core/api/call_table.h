#pragma once
// The call table: the one entry through which the host (POST app://quillon/core/<name>)
// and the CLI reach the core. A call takes a JSON object of arguments and an
// optional bulk body (a document text, say) and answers ok with a JSON result
// (and optionally a bulk body), or an error message.
//
// Each call is one line of its area's table:
//   {"tree_rows", Lane::Pool, {{"treeId", ArgType::Count}, {"from", ArgType::Count, kOptional}}, tree_rows,
//    "A window of a tree's shown rows"},
// The table checks the declared arguments before the handler runs.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/api/call_args.h"
#include "core/common/result.h"
#include "core/document/document.h"

namespace quillon {

class DocumentStore;

// Which worker runs a call in the host: parses run one after another in the
// ordered parse lane; calls that mostly wait (on a worker process, a dialog, the
// disk) on a lane of their own; everything else on the pool.
enum class Lane { Parse, Pool, Waiting };

struct CallInput {
  const Args& args;       // checked against the call's declared arguments
  std::string_view body;  // bulk request body, may be empty
  DocumentStore& documents;
  // The held text the body is, when the call named one by "textId": a call that
  // keeps the text shares it instead of copying it.
  std::shared_ptr<const std::string> held_body = nullptr;
};

// The answer of every call and host command.
struct CallOutput {
  bool ok = true;
  std::string json = "null";  // result as JSON text when ok
  std::string body;           // optional bulk answer; when set, the host sends it beside `json`
  std::string error;          // message when not ok

  static CallOutput result(std::string json) { return CallOutput{true, std::move(json), {}, {}}; }
  static CallOutput bulk(std::string json, std::string body) {
    return CallOutput{true, std::move(json), std::move(body), {}};
  }
  static CallOutput failure(std::string message) { return CallOutput{false, "null", {}, std::move(message)}; }
};

using CallHandler = std::function<CallOutput(const CallInput&)>;

struct CallEntry {
  std::string_view name;
  Lane lane = Lane::Pool;
  std::vector<ArgSpec> args;
  CallHandler handler;
  std::string_view summary;  // one line, shown by list_calls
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

// A text a call takes by name (a diff side, a schema): the string argument
// `name` itself or, as the page names its texts by version, the text the host
// holds under `<name>TextId` (kept alive by `held`).
struct NamedText {
  std::string_view text;
  std::shared_ptr<const std::string> held;
};
// nullopt when neither is given; a failure (kUnknownText) when the named text
// is no longer held, so that the page sends it again.
Result<std::optional<NamedText>> text_arg(const CallInput& in, std::string_view name);

// Parses `args_json` (empty means {}), checks it against the entry's declared
// arguments, resolves a named text and runs the handler. Handlers answer
// failures as values.
CallOutput run_call(const CallEntry& entry, std::string_view args_json, std::string_view body,
                    DocumentStore& documents);

// run_call for the core call of that name; unknown names answer an error.
CallOutput call(std::string_view name, std::string_view args_json, std::string_view body,
                DocumentStore& documents);

// Each area registers its calls here (one function per area, defined in
// core/api/<area>_calls.cpp).
void register_api_calls(std::vector<CallEntry>& table);

}  // namespace quillon
