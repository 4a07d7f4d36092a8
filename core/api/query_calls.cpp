// Calls of the query panel: JSONPath evaluation, the quick filters and the
// JSONPath builder. They work on a document held in the store (`documentId`) or, when
// no id is given, on the request body parsed as JSON. jq filters do not run
// here but in the jq worker process (core/query/jq_worker.h).
#include <memory>
#include <string>

#include "core/api/document_store.h"
#include "core/api/registry.h"
#include "core/common/text.h"
#include "core/document/parse.h"
#include "core/document/json_builder.h"
#include "core/document/write.h"
#include "core/query/held_output.h"
#include "core/query/jsonpath.h"
#include "core/query/jsonpath_builder.h"
#include "core/query/parse_message.h"
#include "core/query/suggestions.h"

namespace quillon {

namespace {

// The document to work on: from the store by id, or parsed from the body.
// `blank` is set when no id was given and the body is blank.
struct Source {
  // Null when the id is unknown, the body is blank or the body fails to parse. Shared ownership
  // lets a stored document and a freshly parsed body be carried the same way.
  std::shared_ptr<const Document> document;
  // Set only on failure: the exact text "Unknown document id" for a bad id, otherwise the parse
  // error's message.
  std::string error;
  bool blank = false;
};

// A given documentId wins, so the body is then never looked at. A blank body is not an error: it
// is reported through `blank`, and the caller chooses the answer.
Source source_document(const CallInput& in) {
  Source source;
  if (auto id = in.args.count("documentId")) {
    source.document = in.documents.get(*id).document;
    if (!source.document) source.error = "Unknown document id";
    return source;
  }
  if (is_blank(in.body)) {
    source.blank = true;
    return source;
  }
  auto parsed = parse_json(in.body);
  if (!parsed.ok()) {
    source.error = parse_error_message(parsed.error());
    return source;
  }
  // Moves the parsed value into shared ownership, so the parse result's copy is not duplicated.
  source.document = std::make_shared<const Document>(std::move(parsed.value()));
  return source;
}

CallOutput suggestions_answer(const std::vector<Suggestion>& list) {
  JsonBuilder b;
  b.begin_array();
  for (const Suggestion& s : list) b.begin_object().field("label", s.label).field("value", s.value).field("tip", s.tip).end();
  return CallOutput::result(b.end().take());
}

// A blank expression answers null before the source is even resolved, and a blank body answers
// null too. Output of at most kShownWholeBytes goes whole as the bulk body with a null result.
// Anything larger is handed to add_output_members, which can page it through query_lines.
CallOutput jsonpath_call(const CallInput& in) {
  auto expression = *in.args.string("expression");
  if (is_blank(expression)) return CallOutput::result("null");
  Source source = source_document(in);
  if (source.blank) return CallOutput::result("null");
  if (!source.document) return CallOutput::failure(source.error);
  auto output = jsonpath_output(expression, *source.document);
  if (!output.ok()) return CallOutput::failure(output.error().message);
  // For example, an output exactly kShownWholeBytes long still goes as the body, and one byte more
  // takes the held path.
  if (output.value().size() <= kShownWholeBytes) return CallOutput::bulk("null", std::move(output.value()));
  JsonBuilder b;
  b.begin_object();
  add_output_members(b, std::move(output.value()));
  return CallOutput::result(b.end().take());
}

constexpr const char* kOutputGone = "The output is no longer held";

// Fails once the output has been released or is no longer held. Otherwise it answers the total
// line count with the window of `count` lines starting at `from`.
CallOutput lines_call(const CallInput& in) {
  auto output = held_outputs().get(*in.args.count("outputId"));
  if (!output) return CallOutput::failure(kOutputGone);
  JsonBuilder b;
  b.begin_object().field("lineCount", output->line_count());
  add_line_window(b, *output, *in.args.count("from"), *in.args.count("count"));
  return CallOutput::result(b.end().take());
}

CallOutput release_output_call(const CallInput& in) {
  held_outputs().release(*in.args.count("outputId"));
  return CallOutput::result("null");
}

// An absent mode means jq. Jsonpath suggestions never look at a document.
CallOutput suggest_call(const CallInput& in) {
  auto mode = in.args.string("mode").value_or("jq");
  if (mode == "jsonpath") return suggestions_answer(jsonpath_suggestions());
  if (mode != "jq") return CallOutput::failure("mode must be \"jq\" or \"jsonpath\"");
  Source source = source_document(in);
  // Comparing against the exact error text separates an unknown id, which fails, from a body that
  // does not parse. In the second case jq_suggestions simply gets a null document.
  if (!source.document && !source.blank && source.error == "Unknown document id")
    return CallOutput::failure(source.error);
  return suggestions_answer(jq_suggestions(source.document.get()));
}

CallOutput builder_fields_call(const CallInput& in) {
  Source source = source_document(in);
  // Same tolerance as suggest_call; with no document the answer is an empty array.
  if (!source.document && !source.blank && source.error == "Unknown document id")
    return CallOutput::failure(source.error);
  JsonBuilder b;
  b.begin_array();
  if (source.document)
    for (const auto& field : jsonpath_builder_fields(*source.document)) b.string(field);
  return CallOutput::result(b.end().take());
}

CallOutput build_call(const CallInput& in) {
  auto field = *in.args.string("field");
  // An empty field fails, while a missing operator defaults to "exists" and a missing value to "".
  if (field.empty()) return CallOutput::failure("build_jsonpath needs a field");
  std::string expression = build_jsonpath(field, in.args.string("operator").value_or("exists"),
                                          in.args.string("value").value_or(""));
  // The expression is answered as a JSON string, not a bare text.
  return CallOutput::result(json_string(expression));
}

}  // namespace

void register_query_calls(std::vector<CallEntry>& table) {
  const auto S = ArgType::String;
  const auto C = ArgType::Count;
  // Optional, so these calls fall back to the body when no id is sent.
  const ArgSpec document{"documentId", ArgType::Count, kOptional};
  table.insert(table.end(), {
      {"jsonpath", Lane::Pool, {document, {"expression", S}}, jsonpath_call, "Evaluates a JSONPath expression over a stored document or the body; the matches as an indented array (body), null when blank; a big one held: {result: null, output}"},
      {"query_lines", Lane::Pool, {{"outputId", C}, {"from", C}, {"count", C}}, lines_call, "A window of a held query output's lines: {lineCount, lines}"},
      {"query_release", Lane::Pool, {{"outputId", C}}, release_output_call, "Forgets a held query output"},
      {"suggest_queries", Lane::Pool, {document, {"mode", S, kOptional}}, suggest_call, "Quick filters (mode jq or jsonpath) for a stored document or the body: [{label, value, tip}]"},
      {"jsonpath_builder_fields", Lane::Pool, {document}, builder_fields_call, "Field names for the JSONPath builder: the first record's members, at most 30"},
      {"build_jsonpath", Lane::Pool, {{"field", S}, {"operator", S, kOptional}, {"value", S, kOptional}}, build_call, "Builds a JSONPath expression from a field, an operator and a value"},
  });
}

}  // namespace quillon
