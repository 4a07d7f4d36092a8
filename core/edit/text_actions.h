#pragma once
// The whole-text actions of the workspace toolbar: Beautify, Minify,
// Stringify and Parse (unstringify). Each answers the new text, or none when
// the text stays, and the notification the window shows.

#include <optional>
#include <string>
#include <string_view>

#include "core/document/write.h"

namespace quillon {

enum class NoticeKind { None, Success, Info, Warning, Error };

struct TextActionResult {
  std::optional<std::string> text;  // the new editor text; nullopt leaves it
  NoticeKind notice = NoticeKind::None;
  std::string message;              // the notification's text
  // The same notification as a code the window words in the user's language:
  // "addJsonFirst", "formatted", "stringified", "stringParsed", "notAString" or
  // "invalidJson" (with the parser's message as `detail`); empty when nothing is said.
  std::string_view code;
  std::string detail;
  // The invalid-JSON notification: its second line is the "Click here to
  // auto-fix →" button that runs Fix, and it closes after 5,000 ms.
  bool offer_fix = false;
};

inline constexpr std::string_view kAddJsonFirst = "Please add JSON first!";

// Indented JSON, after unwrapping strings that hold JSON.
TextActionResult beautify_text(std::string_view text);
// Compact JSON after unwrapping; for text that does not parse, white space
// outside string literals collapsed to single spaces and trimmed.
TextActionResult minify_text(std::string_view text);
// Beautify and Minify handing the new text to `sink` in pieces as it is
// written, in order; the result's `text` then stays empty. For the command
// line, which writes large results without holding them whole.
TextActionResult beautify_text_to(std::string_view text, const JsonSink& sink);
TextActionResult minify_text_to(std::string_view text, const JsonSink& sink);
// The JSON string literal of the compact JSON.
TextActionResult stringify_text(std::string_view text);
// The content of a JSON string, exactly.
TextActionResult unstringify_text(std::string_view text);

// The fallback of Minify on its own: runs of white space outside string
// literals become one space, and the ends are trimmed. String contents stay
// as they are, so a user's strings are never changed.
std::string collapse_white_space(std::string_view text);

}  // namespace quillon
