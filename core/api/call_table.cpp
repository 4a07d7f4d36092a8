/*
 * Builds the sorted table of core calls, finds a call by name and runs it. call_table fills the
 * table once through each area's register function and sorts it by name, so find_call can binary
 * search it. run_call parses the argument JSON, requires an object, checks it against the entry's
 * specs and resolves a "textId" body from the DocumentStore. It then hands the handler a CallInput
 * whose Args reader, argument document and held text live only until the handler returns.
 */
#include "core/api/call_table.h"

#include <algorithm>

#include "core/api/document_store.h"
#include "core/api/registry.h"
#include "core/document/parse.h"

namespace quillon {

void register_api_calls(std::vector<CallEntry>& table) {
  register_listing_calls(table);
  register_repair_calls(table);
  register_query_calls(table);
  register_document_calls(table);
  register_diff_calls(table);
  register_schema_calls(table);
  register_types_calls(table);
  register_convert_calls(table);
  register_jwt_calls(table);
  register_codec_calls(table);
  register_tree_calls(table);
  register_table_calls(table);
  register_stats_calls(table);
  register_node_graph_calls(table);
  register_galaxy_calls(table);
}

const std::vector<CallEntry>& call_table() {
  // The static local is built once, on first use. Sorting afterwards makes the order of the
  // register calls irrelevant to lookup.
  static const std::vector<CallEntry> table = [] {
    std::vector<CallEntry> t;
    register_api_calls(t);
    std::sort(t.begin(), t.end(), [](const CallEntry& a, const CallEntry& b) { return a.name < b.name; });
    return t;
  }();
  return table;
}

const CallEntry* find_call(std::string_view name) {
  const auto& table = call_table();
  // lower_bound gives the first entry not less than `name`, so the equality test is needed: "tree"
  // would land on "tree_rows".
  auto it = std::lower_bound(table.begin(), table.end(), name,
                             [](const CallEntry& e, std::string_view n) { return e.name < n; });
  return it != table.end() && it->name == name ? &*it : nullptr;
}

bool resolve_body(const Document& args, std::string_view& body, std::shared_ptr<const std::string>& held,
                  DocumentStore& documents) {
  // A non-empty body takes precedence over "textId". With neither, the body stays empty and the
  // call still proceeds.
  if (!body.empty()) return true;
  auto id = Args(args).count("textId");
  if (!id) return true;
  // `held` shares ownership of the text, so `body` keeps viewing live memory even if the store
  // drops the text during the call.
  held = documents.text(static_cast<DocumentStore::Id>(*id));
  if (!held) return false;
  body = *held;
  return true;
}

Result<std::optional<NamedText>> text_arg(const CallInput& in, std::string_view name) {
  using Answer = Result<std::optional<NamedText>>;
  // A string argument takes precedence over "<name>TextId", so "schema" falls back to
  // "schemaTextId". A direct string views the argument document and has no `held` pointer.
  if (auto text = in.args.string(name)) return Answer::success(NamedText{*text, nullptr});
  auto id = in.args.count(std::string(name) + "TextId");
  if (!id) return Answer::success(std::nullopt);
  auto held = in.documents.text(static_cast<DocumentStore::Id>(*id));
  if (!held) return Answer::failure(kUnknownText);
  return Answer::success(NamedText{*held, held});
}

CallOutput run_call(const CallEntry& entry, std::string_view args_json, std::string_view body,
                    DocumentStore& documents) {
  // Empty argument text is read as "{}", so calls without arguments need not send any.
  auto args = parse_json(args_json.empty() ? std::string_view("{}") : args_json);
  if (!args.ok()) return CallOutput::failure("Call arguments are not valid JSON: " + args.error().message);
  const Document& doc = args.value();
  if (doc.kind(doc.root()) != Kind::Object) return CallOutput::failure("Call arguments must be a JSON object");
  if (auto error = check_args("call", entry.name, doc, entry.args)) return CallOutput::failure(std::move(*error));
  std::shared_ptr<const std::string> held;
  if (!resolve_body(doc, body, held, documents)) return CallOutput::failure(kUnknownText);
  Args reader(doc);
  // `reader`, `doc` and `held` live on this stack frame, so views taken from them are valid only
  // while the handler runs.
  return entry.handler(CallInput{reader, body, documents, std::move(held)});
}

CallOutput call(std::string_view name, std::string_view args_json, std::string_view body,
                DocumentStore& documents) {
  const CallEntry* entry = find_call(name);
  if (!entry) return CallOutput::failure("Unknown core call: " + std::string(name));
  return run_call(*entry, args_json, body, documents);
}

}  // namespace quillon
