// Calls of the document core: the parse lane and the text checks and actions.
//
// parse_document (parse lane) — body: the text. Args: {"trim": bool} (optional;
//   true for the workspace's parse flows: surrounding white space removed,
//   blank text read as {}).
//   Success: {"id": n, "durationMs": n, "summary": {"kind": "object"|"array"|
//     "string"|"number"|"boolean"|"null", "size": members or elements of the
//     root, "nodes": values in the document, "bytes": the text's UTF-8
//     length}}; the Document and its text stay in the
//     store under `id` until release_document.
//   Failure: {"error": the parser's message, "line": n, "column": n,
//     "durationMs": n} — an ordinary answer, not a failed call.
//   durationMs: the parse alone, wall clock, rounded to whole milliseconds.
//   Success for a text of 256 KiB or more also answers "textId": the text stays held under it, so the
//   page can name it ({"textId": n} in place of a body, any call) until
//   release_text.
// release_document — args {"id": n} → {"released": true}.
// release_text — args {"textId": n} → {"released": true}.
// text_edit — args {"textId": n, "edits": [{"offset", "length", "text"}]}, offsets
//   in UTF-16 units as the editor counts them, applied in order → {"textId": the
//   edited text's id, "length": its UTF-16 length}. The base text is released,
//   also when the edits do not fit it (the page then sends the text itself).
// validate_json_text — body: the text, or args {"id": n} for a stored
//   document (one parse per text version). → {"ok": true, "markup": bool} or
//   {"ok": false, "reason": text}; a text above the 50 MB ceiling is not
//   checked: {"ok": false, "tooLarge": true, "reason": text}.
// beautify_text, minify_text, stringify_text, unstringify_text — body: the text.
//   → {"changed": bool, "notice": "none"|"success"|"info"|"warning"|"error",
//   "message": text, "offerFix": bool}; when changed, the new text is the bulk
//   body of the answer (no body means the new text is empty); a new text of
//   256 KiB or more is also held under "textId".
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/api/document_store.h"
#include "core/api/registry.h"
#include "core/common/text.h"
#include "core/document/kind_name.h"
#include "core/document/limits.h"
#include "core/document/markup.h"
#include "core/document/parse.h"
#include "core/document/write.h"
#include "core/edit/text_actions.h"
#include "core/edit/text_edits.h"

namespace quillon {

namespace {

std::string summary_json(const Document& doc, std::size_t bytes) {
  std::string out = "{\"kind\":\"";
  out += kind_name(doc.kind(doc.root()));
  out += "\",\"size\":" + std::to_string(doc.size(doc.root()));
  out += ",\"nodes\":" + std::to_string(doc.node_count());
  out += ",\"bytes\":" + std::to_string(bytes) + "}";
  return out;
}

CallOutput parse_document(const CallInput& in) {
  const bool trim = in.args.boolean("trim").value_or(false);
  auto text = std::make_shared<const std::string>(in.body);
  auto start = std::chrono::steady_clock::now();
  auto parsed = trim ? parse_json_trimmed(*text) : parse_json(*text);
  auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::string duration = std::to_string(static_cast<long long>(std::llround(elapsed)));
  if (!parsed.ok()) {
    std::string out = "{\"error\":";
    append_json_string(out, parsed.error().message);
    out += ",\"line\":" + std::to_string(parsed.error().line);
    out += ",\"column\":" + std::to_string(parsed.error().column);
    out += ",\"durationMs\":" + duration + "}";
    return CallOutput::result(std::move(out));
  }
  auto doc = std::make_shared<const Document>(std::move(parsed).value());
  std::string summary = summary_json(*doc, text->size());
  DocumentStore::Id id = in.documents.add(StoredDocument{doc, text});
  std::string held;
  if (text->size() >= DocumentStore::kHeldTextMinBytes)
    held = ",\"textId\":" + std::to_string(in.documents.add_text(text));
  return CallOutput::result("{\"id\":" + std::to_string(id) + held + ",\"durationMs\":" + duration +
                            ",\"summary\":" + summary + "}");
}

std::optional<DocumentStore::Id> arg_id(const CallInput& in) {
  auto id = in.args.number("id");
  if (!id || *id < 1 || *id != std::floor(*id)) return std::nullopt;
  return static_cast<DocumentStore::Id>(*id);
}

CallOutput release_document(const CallInput& in) {
  auto id = arg_id(in);
  if (!id) return CallOutput::failure("release_document needs a document id");
  in.documents.release(*id);
  return CallOutput::result("{\"released\":true}");
}

CallOutput release_text(const CallInput& in) {
  auto id = in.args.number("textId");
  if (!id) return CallOutput::failure("release_text needs a text id");
  in.documents.release_text(static_cast<DocumentStore::Id>(*id));
  return CallOutput::result("{\"released\":true}");
}

CallOutput text_edit(const CallInput& in) {
  auto base = in.args.number("textId");
  auto list = in.args.node("edits");
  const Document& a = in.args.doc();
  if (!base || !list || a.kind(*list) != Kind::Array) return CallOutput::failure("text_edit needs a text id and edits");
  auto base_id = static_cast<DocumentStore::Id>(*base);
  std::vector<TextEdit> edits;
  for (std::uint32_t i = 0; i < a.size(*list); ++i) {
    NodeId item = a.child(*list, i);
    auto offset = a.kind(item) == Kind::Object ? a.find(item, "offset") : std::nullopt;
    auto length = a.kind(item) == Kind::Object ? a.find(item, "length") : std::nullopt;
    auto text = a.kind(item) == Kind::Object ? a.find(item, "text") : std::nullopt;
    if (!offset || !length || !text || a.kind(*offset) != Kind::Number || a.kind(*length) != Kind::Number ||
        a.kind(*text) != Kind::String || a.number(*offset) < 0 || a.number(*length) < 0) {
      in.documents.release_text(base_id);
      return CallOutput::failure("Each edit needs an offset, a length and a text");
    }
    edits.push_back({static_cast<std::uint64_t>(a.number(*offset)), static_cast<std::uint64_t>(a.number(*length)),
                     std::string(a.string(*text))});
  }
  auto applied = apply_text_edits(in.body, edits);
  in.documents.release_text(base_id);
  if (!applied.ok()) return CallOutput::failure(applied.error().message);
  auto edited = std::make_shared<const std::string>(std::move(applied).value());
  std::uint64_t length = utf16_length(*edited);
  DocumentStore::Id id = in.documents.add_text(std::move(edited));
  return CallOutput::result("{\"textId\":" + std::to_string(id) + ",\"length\":" + std::to_string(length) + "}");
}

std::string validation_failure(std::string_view reason, bool too_large = false) {
  std::string out = "{\"ok\":false,";
  if (too_large) out += "\"tooLarge\":true,";
  out += "\"reason\":";
  append_json_string(out, reason);
  return out + "}";
}

CallOutput validate_text_call(const CallInput& in) {
  if (in.args.has("id")) {
    auto id = arg_id(in);
    StoredDocument stored = id ? in.documents.get(*id) : StoredDocument{};
    if (!stored.document) return CallOutput::failure("Unknown document id");
    if (stored.text && stored.text->size() > kValidationSizeCeiling)
      return CallOutput::result(validation_failure("JSON exceeds the 50 MB limit and was not checked.", true));
    if (auto reason = document_limit_reason(*stored.document)) return CallOutput::result(validation_failure(*reason));
    return CallOutput::result(std::string("{\"ok\":true,\"markup\":") +
                              (scan_for_markup(*stored.document) ? "true" : "false") + "}");
  }
  if (in.body.size() > kValidationSizeCeiling)
    return CallOutput::result(validation_failure("JSON exceeds the 50 MB limit and was not checked.", true));
  Validation v = validate_json_text(in.body);
  if (!v.ok) return CallOutput::result(validation_failure(v.reason));
  return CallOutput::result(std::string("{\"ok\":true,\"markup\":") + (scan_for_markup(v.document) ? "true" : "false") +
                            "}");
}

const char* notice_name(NoticeKind kind) {
  switch (kind) {
    case NoticeKind::None: return "none";
    case NoticeKind::Success: return "success";
    case NoticeKind::Info: return "info";
    case NoticeKind::Warning: return "warning";
    case NoticeKind::Error: return "error";
  }
  return "none";
}

CallHandler text_action(TextActionResult (*action)(std::string_view)) {
  return [action](const CallInput& in) {
    TextActionResult r = action(in.body);
    std::string out = "{\"changed\":";
    out += r.text ? "true" : "false";
    out += ",\"notice\":\"";
    out += notice_name(r.notice);
    out += "\",\"message\":";
    append_json_string(out, r.message);
    out += ",\"offerFix\":";
    out += r.offer_fix ? "true" : "false";
    // A big new text stays held too: the editor is about to show it, and the next
    // parse or check of it need not send it back.
    if (r.text && r.text->size() >= DocumentStore::kHeldTextMinBytes)
      out += ",\"textId\":" + std::to_string(in.documents.add_text(std::make_shared<const std::string>(*r.text)));
    out += '}';
    CallOutput output = CallOutput::result(std::move(out));
    if (r.text) output.body = std::move(*r.text);
    return output;
  };
}

}  // namespace

void register_document_calls(std::vector<CallEntry>& table) {
  const auto B = ArgType::Bool;
  const auto C = ArgType::Count;
  table.insert(table.end(), {
      {"parse_document", Lane::Parse, {{"trim", B, kOptional}}, parse_document, "Parses the body as JSON and keeps the Document; answers its id and summary"},
      {"release_document", Lane::Pool, {{"id", C}}, release_document, "Releases a parsed document"},
      {"release_text", Lane::Pool, {{"textId", C}}, release_text, "Releases a text the host holds"},
      // Ordered with the parses, so a parse naming the edited text finds it.
      {"text_edit", Lane::Parse, {{"textId", C}, {"edits", ArgType::Array}}, text_edit, "Replays the editor's changes on a text the host holds"},
      {"validate_json_text", Lane::Pool, {{"id", C, kOptional}}, validate_text_call, "Applies the document limits and the markup check to the body"},
      {"beautify_text", Lane::Pool, {}, text_action(beautify_text), "Beautify: indented JSON, strings holding JSON unwrapped"},
      {"minify_text", Lane::Pool, {}, text_action(minify_text), "Minify: compact JSON, or white space collapsed outside strings"},
      {"stringify_text", Lane::Pool, {}, text_action(stringify_text), "Stringify: the JSON string literal of the compact JSON"},
      {"unstringify_text", Lane::Pool, {}, text_action(unstringify_text), "Parse: the content of a JSON string"},
  });
}

}  // namespace quillon
