// Calls of the document core: the parse lane and the text checks and actions.
//
// parse_document (parse lane) — body: the text. Args: {"trim": bool} (optional;
//   true for the workspace's parse flows: surrounding white space removed,
//   blank text read as {}).
//   Success: {"documentId": n, "durationMs": n, "summary": {"kind": "object"|"array"|
//     "string"|"number"|"boolean"|"null", "size": members or elements of the
//     root, "nodes": values in the document, "bytes": the text's UTF-8
//     length}}; the Document and its text stay in the
//     store under `documentId` until release_document.
//   Failure: {"error": the parser's message, "line": n, "column": n,
//     "durationMs": n} — an ordinary answer, not a failed call.
//   durationMs: the parse alone, wall clock, rounded to whole milliseconds.
//   Success for a text of 256 KiB or more also answers "textId": the text stays held under it, so the
//   page can name it ({"textId": n} in place of a body, any call) until
//   release_text.
// release_document — args {"documentId": n} → {"released": true}.
// release_text — args {"textId": n} → {"released": true}.
// hold_text — body: a text the page will name again (a diff side, a schema) →
//   {"textId": n, "length": its UTF-16 length}; held until release_text.
// text_edit — args {"textId": n, "edits": [{"offset", "length", "text"}]}, offsets
//   in UTF-16 units as the editor counts them, applied in order → {"textId": the
//   edited text's id, "length": its UTF-16 length}. The base text is released,
//   also when the edits do not fit it (the page then sends the text itself).
// text_piece — args {"textId": n, "start": byte offset, "maxBytes": n (optional,
//   8 MiB)} → {"start", "end": byte offsets of the piece, "size": the text's
//   bytes, "length": the piece's UTF-16 length}, the piece as the body: a held
//   text brought into the page a few MB at a time (text_piece.h).
// validate_json_text — body: the text, or args {"documentId": n} for a stored
//   document (one parse per text version). → {"ok": true, "markup": bool} or
//   {"ok": false, "reason": text}; a text above the 50 MB ceiling is not
//   checked: {"ok": false, "tooLarge": true, "reason": text}; blank text is not
//   checked either: {"ok": true, "blank": true}.
// beautify_text, minify_text, stringify_text, unstringify_text — body: the text.
//   → {"changed": bool, "notice": "none"|"success"|"info"|"warning"|"error",
//   "message": text, "code": the notification as a code the window words
//   (see TextActionResult), "detail": the parser's message for "invalidJson",
//   "offerFix": bool}; when changed, the new text is the bulk
//   body of the answer (no body means the new text is empty); a new text of
//   256 KiB or more is also held under "textId", and with {"hold": true} only
//   held: no body, its UTF-16 "length" instead (text_answer.h).
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/api/document_store.h"
#include "core/api/registry.h"
#include "core/api/text_answer.h"
#include "core/api/text_piece.h"
#include "core/common/text.h"
#include "core/document/kind_name.h"
#include "core/document/limits.h"
#include "core/document/markup.h"
#include "core/document/parse.h"
#include "core/document/json_builder.h"
#include "core/edit/text_actions.h"
#include "core/edit/text_edits.h"

namespace quillon {

namespace {

CallOutput parse_document(const CallInput& in) {
  const bool trim = in.args.boolean("trim").value_or(false);
  // A held text (named by "textId") is shared, not copied: at 100 MB a copy costs
  // as much as the parse.
  auto text = in.held_body ? in.held_body : std::make_shared<const std::string>(in.body);
  auto start = std::chrono::steady_clock::now();
  auto parsed = trim ? parse_json_trimmed(*text) : parse_json(*text);
  auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const long long duration = std::llround(elapsed);
  JsonBuilder b;
  b.begin_object();
  if (!parsed.ok()) {
    const Error& error = parsed.error();
    b.field("error", error.message).field("line", error.line).field("column", error.column);
    b.field("durationMs", duration).end();
    return CallOutput::result(b.take());
  }
  auto doc = std::make_shared<const Document>(std::move(parsed).value());
  b.field("documentId", in.documents.add(StoredDocument{doc, text}));
  if (text->size() >= DocumentStore::kHeldTextMinBytes) b.field("textId", in.documents.add_text(text));
  b.field("durationMs", duration).key("summary").begin_object();
  b.field("kind", kind_name(doc->kind(doc->root())))
      .field("size", doc->size(doc->root()))
      .field("nodes", doc->node_count())
      .field("bytes", text->size());
  b.end().end();
  return CallOutput::result(b.take());
}

CallOutput released() { return CallOutput::result(json_object_with("released", true)); }

CallOutput release_document(const CallInput& in) {
  in.documents.release(*in.args.count("documentId"));
  return released();
}

CallOutput release_text(const CallInput& in) {
  in.documents.release_text(*in.args.count("textId"));
  return released();
}

// The editor's changes, or nullopt when one is not {offset, length, text}.
std::optional<std::vector<TextEdit>> read_edits(const Document& a, NodeId list) {
  std::vector<TextEdit> edits;
  for (std::uint32_t i = 0; i < a.size(list); ++i) {
    NodeId item = a.child(list, i);
    if (a.kind(item) != Kind::Object) return std::nullopt;
    Args edit(a, item);
    auto offset = edit.count("offset");
    auto length = edit.count("length");
    auto text = edit.string("text");
    if (!offset || !length || !text) return std::nullopt;
    edits.push_back({*offset, *length, std::string(*text)});
  }
  return edits;
}

CallOutput held_text_answer(std::shared_ptr<const std::string> text, DocumentStore& documents) {
  const std::uint64_t length = utf16_length(*text);
  JsonBuilder b;
  b.begin_object().field("textId", documents.add_text(std::move(text))).field("length", length).end();
  return CallOutput::result(b.take());
}

CallOutput hold_text(const CallInput& in) {
  return held_text_answer(std::make_shared<const std::string>(in.body), in.documents);
}

CallOutput text_edit(const CallInput& in) {
  auto base_id = *in.args.count("textId");
  auto edits = read_edits(in.args.doc(), *in.args.node("edits"));
  if (!edits) {
    in.documents.release_text(base_id);
    return CallOutput::failure("Each edit needs an offset, a length and a text");
  }
  auto applied = apply_text_edits(in.body, *edits);
  in.documents.release_text(base_id);
  if (!applied.ok()) return CallOutput::failure(applied.error().message);
  return held_text_answer(std::make_shared<const std::string>(std::move(applied).value()), in.documents);
}

constexpr std::size_t kDefaultPieceBytes = 8 * 1024 * 1024;

CallOutput text_piece_call(const CallInput& in) {
  if (!in.held_body) return CallOutput::failure("text_piece names a text the host holds (textId)");
  const std::string_view text = in.body;
  TextPiece piece = text_piece(text, *in.args.count("start"), in.args.count("maxBytes").value_or(kDefaultPieceBytes));
  std::string_view bytes = text.substr(piece.start, piece.end - piece.start);
  JsonBuilder b;
  b.begin_object()
      .field("start", piece.start)
      .field("end", piece.end)
      .field("size", text.size())
      .field("length", utf16_length(bytes))
      .end();
  return CallOutput::bulk(b.take(), std::string(bytes));
}

CallOutput validation_failure(std::string_view reason, bool too_large = false) {
  JsonBuilder b;
  b.begin_object().field("ok", false);
  if (too_large) b.field("tooLarge", true);
  b.field("reason", reason).end();
  return CallOutput::result(b.take());
}

CallOutput validation_success(bool markup) {
  JsonBuilder b;
  b.begin_object().field("ok", true).field("markup", markup).end();
  return CallOutput::result(b.take());
}

constexpr std::string_view kNotChecked = "JSON exceeds the 50 MB limit and was not checked.";

CallOutput validate_text_call(const CallInput& in) {
  if (auto id = in.args.count("documentId")) {
    StoredDocument stored = in.documents.get(*id);
    if (!stored.document) return CallOutput::failure("Unknown document id");
    if (stored.text && stored.text->size() > kValidationSizeCeiling) return validation_failure(kNotChecked, true);
    if (auto reason = document_limit_reason(*stored.document)) return validation_failure(*reason);
    return validation_success(scan_for_markup(*stored.document));
  }
  if (in.body.size() > kValidationSizeCeiling) return validation_failure(kNotChecked, true);
  if (is_blank(in.body)) return CallOutput::result(JsonBuilder().begin_object().field("ok", true).field("blank", true).end().take());
  Validation v = validate_json_text(in.body);
  if (!v.ok) return validation_failure(v.reason);
  return validation_success(scan_for_markup(v.document));
}

const char* notice_kind_name(NoticeKind kind) {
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
    JsonBuilder b;
    b.begin_object()
        .field("changed", r.text.has_value())
        .field("notice", notice_kind_name(r.notice))
        .field("message", r.message)
        .field("code", r.code)
        .field("detail", r.detail)
        .field("offerFix", r.offer_fix);
    if (!r.text) return CallOutput::result(b.end().take());
    return text_answer(b, std::move(*r.text), in.documents, in.args.boolean("hold").value_or(false));
  };
}

}  // namespace

void register_document_calls(std::vector<CallEntry>& table) {
  const auto B = ArgType::Bool;
  const auto C = ArgType::Count;
  table.insert(table.end(), {
      {"parse_document", Lane::Parse, {{"trim", B, kOptional}}, parse_document, "Parses the body as JSON and keeps the Document; answers its id and summary"},
      {"release_document", Lane::Pool, {{"documentId", C}}, release_document, "Releases a parsed document"},
      {"release_text", Lane::Pool, {{"textId", C}}, release_text, "Releases a text the host holds"},
      // Ordered with the parses, so a parse naming the held or edited text finds it.
      {"hold_text", Lane::Parse, {}, hold_text, "Holds the body text in the host; answers its textId and UTF-16 length"},
      {"text_edit", Lane::Parse, {{"textId", C}, {"edits", ArgType::Array}}, text_edit, "Replays the editor's changes on a text the host holds"},
      {"text_piece", Lane::Pool, {{"textId", C}, {"start", C}, {"maxBytes", C, kOptional}}, text_piece_call, "A piece of a text the host holds, cut on a character boundary"},
      {"validate_json_text", Lane::Pool, {{"documentId", C, kOptional}}, validate_text_call, "Applies the document limits and the markup check to the body"},
      {"beautify_text", Lane::Pool, {{"hold", B, kOptional}}, text_action(beautify_text), "Beautify: indented JSON, strings holding JSON unwrapped"},
      {"minify_text", Lane::Pool, {{"hold", B, kOptional}}, text_action(minify_text), "Minify: compact JSON, or white space collapsed outside strings"},
      {"stringify_text", Lane::Pool, {{"hold", B, kOptional}}, text_action(stringify_text), "Stringify: the JSON string literal of the compact JSON"},
      {"unstringify_text", Lane::Pool, {{"hold", B, kOptional}}, text_action(unstringify_text), "Parse: the content of a JSON string"},
  });
}

}  // namespace quillon
