#include "core/edit/text_actions.h"

#include "core/common/text.h"
#include "core/document/parse.h"
#include "core/document/write.h"

namespace quillon {

namespace {

TextActionResult notice(NoticeKind kind, std::string_view message) {
  TextActionResult r;
  r.notice = kind;
  r.message = message;
  return r;
}

TextActionResult invalid_json(const Error& error) {
  TextActionResult r = notice(NoticeKind::Error, "Invalid JSON: " + error.message);
  r.offer_fix = true;
  return r;
}

TextActionResult changed(std::string text, NoticeKind kind = NoticeKind::None, std::string_view message = {}) {
  TextActionResult r = notice(kind, message);
  r.text = std::move(text);
  return r;
}

// As long as the value is a string whose content is JSON, take that JSON.
Document unwrap_strings(Document doc) {
  while (doc.kind(doc.root()) == Kind::String) {
    auto inner = parse_json(doc.string(doc.root()));
    if (!inner.ok()) break;
    doc = std::move(inner).value();
  }
  return doc;
}

}  // namespace

TextActionResult beautify_text(std::string_view text) {
  if (is_blank(text)) return notice(NoticeKind::Info, kAddJsonFirst);
  auto parsed = parse_json(text);
  if (!parsed.ok()) return invalid_json(parsed.error());
  Document doc = unwrap_strings(std::move(parsed).value());
  return changed(write_json(doc, doc.root(), Layout::Indented), NoticeKind::Success, "JSON formatted successfully!");
}

TextActionResult minify_text(std::string_view text) {
  if (is_blank(text)) return notice(NoticeKind::Info, kAddJsonFirst);
  auto parsed = parse_json(text);
  if (!parsed.ok()) return changed(collapse_white_space(text));
  Document doc = unwrap_strings(std::move(parsed).value());
  return changed(write_json(doc, doc.root(), Layout::Compact));
}

TextActionResult stringify_text(std::string_view text) {
  if (is_blank(text)) return notice(NoticeKind::Info, kAddJsonFirst);
  auto parsed = parse_json(text);
  if (!parsed.ok()) return invalid_json(parsed.error());
  const Document& doc = parsed.value();
  return changed(json_string(write_json(doc, doc.root(), Layout::Compact)), NoticeKind::Success,
                 "JSON stringified successfully!");
}

TextActionResult unstringify_text(std::string_view text) {
  if (is_blank(text)) return notice(NoticeKind::Info, kAddJsonFirst);
  auto parsed = parse_json(text);
  if (!parsed.ok()) return invalid_json(parsed.error());
  const Document& doc = parsed.value();
  if (doc.kind(doc.root()) != Kind::String)
    return notice(NoticeKind::Info, "JSON is already parsed \xE2\x80\x94 it is not a string.");
  return changed(std::string(doc.string(doc.root())), NoticeKind::Success, "JSON string parsed successfully!");
}

std::string collapse_white_space(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool in_string = false;
  std::size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (in_string) {
      out += c;
      if (c == '\\' && i + 1 < text.size()) {
        out += text[i + 1];
        i += 2;
        continue;
      }
      if (c == '"') in_string = false;
      ++i;
      continue;
    }
    if (std::size_t n = white_space_at(text, i)) {
      i += n;
      while (std::size_t more = white_space_at(text, i)) i += more;
      out += ' ';
      continue;
    }
    if (c == '"') in_string = true;
    out += c;
    ++i;
  }
  return std::string(trim(out));
}

}  // namespace quillon
