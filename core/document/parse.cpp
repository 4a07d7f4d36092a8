#include "core/document/parse.h"

#include "core/common/text.h"
#include "core/document/json_parser.h"

namespace quillon {

namespace {

// The parser's events as the builder takes them.
struct DocumentEvents : DocumentBuilder {
  void number_short(double value, std::string_view, bool) { number_kept(value, {}); }
};

// Parses part of `whole`; positions in messages count from the start of `whole`.
Result<Document> parse_part(std::string_view whole, std::string_view part) {
  DocumentEvents builder;
  // A rough guess that avoids most regrowth on large texts.
  builder.reserve_for_text(part.size());
  parsing::JsonParser<DocumentEvents> parser(whole, part, builder);
  if (!parser.parse()) return Result<Document>::failure(std::move(parser.error()));
  return Result<Document>::success(builder.finish());
}

}  // namespace

Result<Document> parse_json(std::string_view text) { return parse_part(text, text); }

Result<Document> parse_json_trimmed(std::string_view text) {
  std::string_view part = trim(text);
  if (part.empty()) return parse_json("{}");
  return parse_part(text, part);
}

}  // namespace quillon
