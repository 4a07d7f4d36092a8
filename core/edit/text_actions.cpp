#include "core/edit/text_actions.h"

#include "core/common/text.h"
#include "core/document/parse.h"
#include "core/document/reformat.h"
#include "core/document/write.h"

namespace quillon {

namespace {

// A notification: its kind, its code and its English text.
struct Said {
  NoticeKind kind = NoticeKind::None;
  std::string_view code;
  std::string_view message;
};

constexpr Said kSaysNothing{};
constexpr Said kBlank{NoticeKind::Info, "addJsonFirst", kAddJsonFirst};
constexpr Said kFormatted{NoticeKind::Success, "formatted", "JSON formatted successfully!"};
constexpr Said kStringified{NoticeKind::Success, "stringified", "JSON stringified successfully!"};
constexpr Said kStringParsed{NoticeKind::Success, "stringParsed", "JSON string parsed successfully!"};
constexpr Said kNotAString{NoticeKind::Info, "notAString", "JSON is already parsed \xE2\x80\x94 it is not a string."};

TextActionResult notice(const Said& said) {
  TextActionResult r;
  r.notice = said.kind;
  r.code = said.code;
  r.message = said.message;
  return r;
}

TextActionResult invalid_json(const Error& error) {
  TextActionResult r;
  r.notice = NoticeKind::Error;
  r.code = "invalidJson";
  r.detail = error.message;
  r.message = "Invalid JSON: " + error.message;
  r.offer_fix = true;
  return r;
}

TextActionResult changed(std::string text, const Said& said = kSaysNothing) {
  TextActionResult r = notice(said);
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
TextActionResult written(Document parsed, Layout layout, const JsonSink* sink, const Said& said = kSaysNothing) {
  Document doc = unwrap_strings(std::move(parsed));
  if (!sink) return changed(write_json(doc, doc.root(), layout), said);
  write_json_pieces(doc, doc.root(), layout, *sink);
  return notice(said);
}

// Texts up to this size are written again straight from the text, which is
// quicker; larger ones through a Document, which hands its output on in
// pieces instead of holding it whole.
constexpr std::size_t kReformatMaxText = std::size_t{16} << 20;

// The text written with `layout` when that way takes it: a string value is
// left to the Document's way, which unwraps JSON held in strings.
bool reformatted(std::string_view text, Layout layout, const JsonSink* sink, TextActionResult& result,
                 const Said& said = kSaysNothing) {
  if (text.size() > kReformatMaxText) return false;
  PodArray<char> out;
  Kind root;
  if (!reformat_json(text, layout, out, root, 4 * text.size() + (std::size_t{64} << 20)) || root == Kind::String)
    return false;
  if (sink) {
    (*sink)(view_of(out));
    result = notice(said);
  } else {
    result = changed(std::string(view_of(out)), said);
  }
  return true;
}

TextActionResult beautify(std::string_view text, const JsonSink* sink) {
  if (is_blank(text)) return notice(kBlank);
  TextActionResult result;
  if (reformatted(text, Layout::Indented, sink, result, kFormatted)) return result;
  auto parsed = parse_json(text);
  if (!parsed.ok()) return invalid_json(parsed.error());
  return written(std::move(parsed).value(), Layout::Indented, sink, kFormatted);
}

TextActionResult minify(std::string_view text, const JsonSink* sink) {
  if (is_blank(text)) return notice(kBlank);
  TextActionResult result;
  if (reformatted(text, Layout::Compact, sink, result)) return result;
  auto parsed = parse_json(text);
  if (!parsed.ok()) {
    if (!sink) return changed(collapse_white_space(text));
    (*sink)(collapse_white_space(text));
    return notice(kSaysNothing);
  }
  return written(std::move(parsed).value(), Layout::Compact, sink);
}

}  // namespace

TextActionResult beautify_text(std::string_view text) { return beautify(text, nullptr); }
TextActionResult minify_text(std::string_view text) { return minify(text, nullptr); }
TextActionResult beautify_text_to(std::string_view text, const JsonSink& sink) { return beautify(text, &sink); }
TextActionResult minify_text_to(std::string_view text, const JsonSink& sink) { return minify(text, &sink); }

TextActionResult stringify_text(std::string_view text) {
  if (is_blank(text)) return notice(kBlank);
  auto parsed = parse_json(text);
  if (!parsed.ok()) return invalid_json(parsed.error());
  const Document& doc = parsed.value();
  return changed(json_string(write_json(doc, doc.root(), Layout::Compact)), kStringified);
}

TextActionResult unstringify_text(std::string_view text) {
  if (is_blank(text)) return notice(kBlank);
  auto parsed = parse_json(text);
  if (!parsed.ok()) return invalid_json(parsed.error());
  const Document& doc = parsed.value();
  if (doc.kind(doc.root()) != Kind::String) return notice(kNotAString);
  return changed(std::string(doc.string(doc.root())), kStringParsed);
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
