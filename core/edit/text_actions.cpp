#include "core/edit/text_actions.h"

#include "core/common/text.h"
#include "core/document/parse.h"
#include "core/document/reformat.h"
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

namespace {

// The document, unwrapped, written with `layout`: into the result's text, or
// to `sink` in pieces when there is one.
TextActionResult written(Document parsed, Layout layout, const JsonSink* sink, NoticeKind kind = NoticeKind::None,
                         std::string_view message = {}) {
  Document doc = unwrap_strings(std::move(parsed));
  if (!sink) return changed(write_json(doc, doc.root(), layout), kind, message);
  write_json_pieces(doc, doc.root(), layout, *sink);
  return notice(kind, message);
}

// Texts up to this size are written again straight from the text, which is
// quicker; larger ones through a Document, which hands its output on in
// pieces instead of holding it whole.
constexpr std::size_t kReformatMaxText = std::size_t{16} << 20;

// The text written with `layout` when that way takes it: a string value is
// left to the Document's way, which unwraps JSON held in strings.
bool reformatted(std::string_view text, Layout layout, const JsonSink* sink, TextActionResult& result,
                 NoticeKind kind = NoticeKind::None, std::string_view message = {}) {
  if (text.size() > kReformatMaxText) return false;
  PodArray<char> out;
  Kind root;
  if (!reformat_json(text, layout, out, root, 4 * text.size() + (std::size_t{64} << 20)) || root == Kind::String)
    return false;
  if (sink) {
    (*sink)(view_of(out));
    result = notice(kind, message);
  } else {
    result = changed(std::string(view_of(out)), kind, message);
  }
  return true;
}

TextActionResult beautify(std::string_view text, const JsonSink* sink) {
  if (is_blank(text)) return notice(NoticeKind::Info, kAddJsonFirst);
  TextActionResult result;
  if (reformatted(text, Layout::Indented, sink, result, NoticeKind::Success, "JSON formatted successfully!"))
    return result;
  auto parsed = parse_json(text);
  if (!parsed.ok()) return invalid_json(parsed.error());
  return written(std::move(parsed).value(), Layout::Indented, sink, NoticeKind::Success,
                 "JSON formatted successfully!");
}

TextActionResult minify(std::string_view text, const JsonSink* sink) {
  if (is_blank(text)) return notice(NoticeKind::Info, kAddJsonFirst);
  TextActionResult result;
  if (reformatted(text, Layout::Compact, sink, result)) return result;
  auto parsed = parse_json(text);
  if (!parsed.ok()) {
    if (!sink) return changed(collapse_white_space(text));
    (*sink)(collapse_white_space(text));
    return notice(NoticeKind::None, {});
  }
  return written(std::move(parsed).value(), Layout::Compact, sink);
}

}  // namespace

TextActionResult beautify_text(std::string_view text) { return beautify(text, nullptr); }
TextActionResult minify_text(std::string_view text) { return minify(text, nullptr); }
TextActionResult beautify_text_to(std::string_view text, const JsonSink& sink) { return beautify(text, &sink); }
TextActionResult minify_text_to(std::string_view text, const JsonSink& sink) { return minify(text, &sink); }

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
