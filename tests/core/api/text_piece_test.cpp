// A held text brought into the page in pieces: every piece decodes by itself
// and the pieces put together are the text.
#include <gtest/gtest.h>

#include <string>

#include "core/api/call_table.h"
#include "core/api/document_store.h"
#include "core/api/text_piece.h"
#include "core/document/parse.h"

namespace quillon {
namespace {

// start and max_bytes are the request in bytes; want_start and want_end are the expected byte
// range [start, end) of the piece.
struct Case {
  const char* name;
  std::string text;
  std::size_t start;
  std::size_t max_bytes;
  std::size_t want_start;
  std::size_t want_end;
};

TEST(TextPiece, CutsOnCharacterBoundaries) {
  const std::string e_acute = "\xC3\xA9";          // 2 bytes
  const std::string euro = "\xE2\x82\xAC";         // 3 bytes
  const std::string smile = "\xF0\x9F\x98\x80";    // 4 bytes, 2 UTF-16 units
  // Traces: in "a"+é+"b" a 2-byte cut would end inside é (bytes 1..3), so it ends at 1; euro fills
  // bytes 0..3, so a start of 2 moves back to 0 and the end stops at the text size, 4; when
  // backing up would leave an empty piece, the whole character is taken (smile, 0..4) or one byte
  // (zero maximum).
  const Case cases[] = {
      {"plain ASCII", "abcdef", 2, 3, 2, 5},
      {"the last piece ends at the end", "abcdef", 4, 10, 4, 6},
      {"a start past the end is the end", "abc", 9, 4, 3, 3},
      {"a cut inside a 2-byte character moves back", "a" + e_acute + "b", 0, 2, 0, 1},
      {"a cut inside a 4-byte character moves back", "ab" + smile, 0, 4, 0, 2},
      {"a start inside a character moves back", euro + "x", 2, 8, 0, 4},
      {"one character longer than the piece is taken whole", smile + "a", 0, 2, 0, 4},
      {"a zero maximum still moves on", "ab", 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    // Only the byte offsets are checked here; the call form below also reports sizes and UTF-16
    // lengths.
    TextPiece piece = text_piece(c.text, c.start, c.max_bytes);
    EXPECT_EQ(piece.start, c.want_start) << c.name;
    EXPECT_EQ(piece.end, c.want_end) << c.name;
  }
}

TEST(TextPiece, PiecesPutTogetherAreTheText) {
  std::string text;
  // Each line mixes 2-, 3- and 4-byte characters with ASCII, so small maxima land cuts inside
  // characters again and again.
  for (int i = 0; i < 500; ++i) text += "[\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"," + std::to_string(i) + "]\n";
  // A maximum of 1 is smaller than every multi-byte character, forcing the take-it-whole rule on
  // each one.
  for (std::size_t max : {1u, 3u, 7u, 64u, 4096u}) {
    std::string joined;
    for (std::size_t at = 0; at < text.size();) {
      TextPiece piece = text_piece(text, at, max);
      // Each piece ends on a boundary, so the next start must be used as given and never moved
      // back.
      ASSERT_EQ(piece.start, at);
      // A piece that did not advance would make this loop run forever.
      ASSERT_GT(piece.end, at);
      joined += text.substr(piece.start, piece.end - piece.start);
      at = piece.end;
    }
    EXPECT_EQ(joined, text) << max;
  }
}

TEST(TextPiece, CallAnswersAPieceOfAHeldText) {
  DocumentStore store;
  // The bytes are [ " then the 4-byte emoji then " ], which is 8 bytes but 6 UTF-16 units, because
  // the emoji is a surrogate pair.
  std::string text = "[\"\xF0\x9F\x98\x80\"]";  // 8 bytes, 6 UTF-16 units
  ASSERT_TRUE(call("hold_text", "", text, store).ok);
  // A new store hands out id 1 to its first held text. A 4-byte cut would end inside the emoji
  // (bytes 2..6), so the piece is 0..2; "length" counts the piece's UTF-16 units and "size" the
  // whole text's bytes.
  CallOutput first = call("text_piece", R"({"textId":1,"start":0,"maxBytes":4})", "", store);
  ASSERT_TRUE(first.ok) << first.error;
  EXPECT_EQ(first.json, R"({"start":0,"end":2,"size":8,"length":2})");
  EXPECT_EQ(first.body, "[\"");
  // With no maxBytes the piece runs to the end: bytes 2..8, which are 4 units (emoji 2, quote 1,
  // bracket 1).
  CallOutput rest = call("text_piece", R"({"textId":1,"start":2})", "", store);
  ASSERT_TRUE(rest.ok) << rest.error;
  EXPECT_EQ(rest.json, R"({"start":2,"end":8,"size":8,"length":4})");
  EXPECT_EQ(rest.body, text.substr(2));

  // An id that was never handed out gives kUnknownText.
  EXPECT_EQ(call("text_piece", R"({"textId":9,"start":0})", "", store).error, kUnknownText);
  // A body of its own is no held text: nothing to cut pieces from for later calls.
  EXPECT_FALSE(call("text_piece", R"({"textId":1,"start":0})", "abc", store).ok);
}

}  // namespace
}  // namespace quillon

namespace quillon {
namespace {

// A whole-text action asked to hold its big answer sends no body: the page fetches
// the held text in pieces, and they make the same text the body would have been.
TEST(TextPiece, HeldAnswersSendNoBodyAndComeBackInPieces) {
  std::string text = "[";
  // The first element has no leading comma; each value holds é so byte and unit counts differ.
  for (int i = 0; i < 40000; ++i) text += (i ? ",{\"k\":\"\xC3\xA9" : "{\"k\":\"\xC3\xA9") + std::to_string(i) + "\"}";
  text += "]";
  std::string csv = "k\n";
  for (int i = 0; i < 40000; ++i) csv += "\xC3\xA9" + std::to_string(i) + "x\n";
  struct Action {
    const char* name;
    std::string args;
    std::string body;
  };
  // The import args end in a comma so a "hold" field can follow them directly.
  const Action actions[] = {
      {"beautify_text", "", text},
      {"repair_json", "", text + ","},
      {"import_text", R"("name":"data.csv",)", csv},
  };
  for (const auto& [name, args, body] : actions) {
    DocumentStore store;
    // For the plain call the trailing comma is dropped from the args, and the answer comes back in
    // the body.
    CallOutput sent = call(name, "{" + args.substr(0, args.empty() ? 0 : args.size() - 1) + "}", body, store);
    ASSERT_TRUE(sent.ok) << sent.error;
    // The text must reach kHeldTextMinBytes, so it is large enough that holding applies.
    ASSERT_GE(sent.body.size(), DocumentStore::kHeldTextMinBytes) << name;

    CallOutput held = call(name, "{" + args + R"("hold":true})", body, store);
    ASSERT_TRUE(held.ok) << held.error;
    EXPECT_TRUE(held.body.empty()) << name;
    auto answer = parse_json(held.json);
    ASSERT_TRUE(answer.ok());
    // The answer must give a text id and a UTF-16 length in place of the body.
    Args fields(answer.value());
    ASSERT_TRUE(fields.count("textId") && fields.count("length")) << held.json;
    EXPECT_EQ(*fields.count("length"), sent.body.size() - 40000) << name;  // each é is 2 bytes, 1 unit

    std::string joined;
    const std::string id = std::to_string(*fields.count("textId"));
    // Pieces of at most 64 KiB are fetched from each piece's end until every byte of the plain
    // answer has been rebuilt.
    for (std::size_t at = 0; at < sent.body.size();) {
      CallOutput piece = call("text_piece", R"({"textId":)" + id + R"(,"start":)" + std::to_string(at) + R"(,"maxBytes":65536})", "", store);
      ASSERT_TRUE(piece.ok) << piece.error;
      joined += piece.body;
      at += piece.body.size();
    }
    EXPECT_EQ(joined, sent.body) << name;
  }
}

}  // namespace
}  // namespace quillon
