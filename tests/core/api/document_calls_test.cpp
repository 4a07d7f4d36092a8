// The document calls as the host and the CLI reach them, through the call table.
#include <gtest/gtest.h>

#include <string>

#include "core/api/call_table.h"
#include "core/api/document_store.h"
#include "core/document/parse.h"
#include "core/document/write.h"

namespace quillon {
namespace {

// The answer's JSON with durationMs blanked, so answers compare as text.
std::string stable(const std::string& json) {
  // Reparsing and writing compact gives one spelling whatever spacing the call used.
  auto doc = parse_json(json);
  EXPECT_TRUE(doc.ok()) << json;
  std::string out = write_json(doc.value(), 0, Layout::Compact);
  auto at = out.find("\"durationMs\":");
  if (at != std::string::npos) {
    // The duration ends at the next comma or closing brace, so only its digits are replaced. For
    // example, "durationMs":12,"summary" becomes "durationMs":_,"summary". The result is then
    // compared as text only.
    auto end = out.find_first_of(",}", at);
    out.replace(at, end - at, "\"durationMs\":_");
  }
  return out;
}

// A fresh store numbers its first document 1, and the tests below rely on that.
TEST(DocumentCalls, ParseDocumentStoresTheDocumentUntilReleased) {
  DocumentStore store;
  CallOutput out = call("parse_document", "", R"({"b":[1,2],"a":null})", store);
  ASSERT_TRUE(out.ok) << out.error;
  // nodes is 5: the object, the array b, 1, 2 and null. bytes is 20, the length of the input text.
  // size counts the 2 top-level members.
  EXPECT_EQ(stable(out.json),
            R"({"documentId":1,"durationMs":_,"summary":{"kind":"object","size":2,"nodes":5,"bytes":20}})");
  // The stored entry keeps both the parsed document and its source text. Writing it back keeps the
  // member order b then a.
  StoredDocument stored = store.get(1);
  ASSERT_TRUE(stored.document);
  EXPECT_EQ(*stored.text, R"({"b":[1,2],"a":null})");
  EXPECT_EQ(write_json(*stored.document, 0, Layout::Compact), R"({"b":[1,2],"a":null})");

  // After release, get finds no document, and a release without documentId fails the call.
  ASSERT_TRUE(call("release_document", R"({"documentId":1})", "", store).ok);
  EXPECT_FALSE(store.get(1).document);
  EXPECT_FALSE(call("release_document", "{}", "", store).ok);
}

// Parsing a text the host already holds (an edited or imported text named by
// "textId") keeps that one copy: the stored document and the answer's new name
// both share it.
TEST(DocumentCalls, ParsingAHeldTextSharesItInsteadOfCopying) {
  DocumentStore store;
  // Padding with kHeldTextMinBytes spaces puts the text at the held-text size while it still
  // parses to [1].
  auto held = std::make_shared<const std::string>("[" + std::string(DocumentStore::kHeldTextMinBytes, ' ') + "1]");
  const auto id = store.add_text(held);
  CallOutput parsed = call("parse_document", R"({"textId":)" + std::to_string(id) + "}", "", store);
  ASSERT_TRUE(parsed.ok) << parsed.error;
  auto answer = parse_json(parsed.json);
  auto text_id = answer.value().find(0, "textId");
  ASSERT_TRUE(text_id);
  // Pointers are compared, not contents, so this proves the new textId names the very string that
  // was added.
  EXPECT_EQ(store.text(static_cast<DocumentStore::Id>(answer.value().number(*text_id))).get(), held.get());
  auto document_id = static_cast<DocumentStore::Id>(answer.value().number(*answer.value().find(0, "documentId")));
  EXPECT_EQ(store.get(document_id).text.get(), held.get());
}

// A big parsed text stays held: later calls name it instead of sending it again,
// until it is released; then naming it fails with the message the page retries on.
TEST(DocumentCalls, BigParsedTextIsHeldForLaterCallsUntilReleased) {
  DocumentStore store;
  // The padding makes this text big enough to be held, while it parses to a one-string array.
  std::string big = "[" + std::string(DocumentStore::kHeldTextMinBytes, ' ') + "\"x\"]";
  CallOutput parsed = call("parse_document", "", big, store);
  ASSERT_TRUE(parsed.ok) << parsed.error;
  auto answer = parse_json(parsed.json);
  auto text_id = answer.value().find(0, "textId");
  ASSERT_TRUE(text_id);
  std::string named = R"({"textId":)" + std::to_string(static_cast<long long>(answer.value().number(*text_id))) + "}";

  // The held text is reached by name alone, with an empty body, and minifies to ["x"].
  CallOutput minified = call("minify_text", named, "", store);
  ASSERT_TRUE(minified.ok) << minified.error;
  EXPECT_EQ(minified.body, R"(["x"])");

  // The editor's changes replayed on the held text give a new text in its place.
  CallOutput edited = call("text_edit", R"({"textId":)" + std::to_string(static_cast<long long>(answer.value().number(*text_id))) +
                                            R"(,"edits":[{"offset":1,"length":0,"text":"1,"}]})", "", store);
  // The edit inserts "1," just after the opening bracket. The answer names a new held text whose
  // length is the old size plus 2.
  ASSERT_TRUE(edited.ok) << edited.error;
  auto edit_answer = parse_json(edited.json);
  auto edited_id = edit_answer.value().find(0, "textId");
  ASSERT_TRUE(edited_id);
  EXPECT_EQ(edit_answer.value().number(*edit_answer.value().find(0, "length")), static_cast<double>(big.size() + 2));
  std::string edited_named = R"({"textId":)" + std::to_string(static_cast<long long>(edit_answer.value().number(*edited_id))) + "}";
  EXPECT_EQ(call("minify_text", edited_named, "", store).body, R"([1,"x"])");
  // Once the edited text exists, the id of the text it was built from no longer resolves.
  EXPECT_EQ(call("minify_text", named, "", store).error, kUnknownText);  // the base is released
  // Edits that do not fit are refused and the text is dropped: the page sends it again.
  CallOutput misfit = call("text_edit", R"({"textId":)" + std::to_string(static_cast<long long>(edit_answer.value().number(*edited_id))) +
                                            R"(,"edits":[{"offset":99999999,"length":0,"text":""}]})", "", store);
  // An offset far past the end is refused, and the edited text is dropped too, so its name fails
  // below.
  EXPECT_FALSE(misfit.ok);
  EXPECT_EQ(call("minify_text", edited_named, "", store).error, kUnknownText);

  // A big text made by an action is held as well: the editor is about to show it.
  CallOutput beautified = call("beautify_text", "", "[\"" + std::string(DocumentStore::kHeldTextMinBytes, 'y') + "\"]", store);
  auto action_id = parse_json(beautified.json).value().find(0, "textId");
  ASSERT_TRUE(action_id);
  EXPECT_EQ(*store.text(static_cast<DocumentStore::Id>(parse_json(beautified.json).value().number(*action_id))),
            beautified.body);

  // Parsing the same big text again gives a fresh textId. Releasing it makes later calls that name
  // it fail with kUnknownText.
  CallOutput again = call("parse_document", "", big, store);
  named = R"({"textId":)" + std::to_string(static_cast<long long>(parse_json(again.json).value().number(
                                *parse_json(again.json).value().find(0, "textId")))) + "}";
  ASSERT_TRUE(call("release_text", named, "", store).ok);
  CallOutput gone = call("minify_text", named, "", store);
  EXPECT_FALSE(gone.ok);
  EXPECT_EQ(gone.error, kUnknownText);

  // Small texts are cheap to send again and are not held.
  CallOutput small = call("parse_document", "", "[1]", store);
  // "[1]" is under kHeldTextMinBytes, so the answer has no textId.
  EXPECT_FALSE(parse_json(small.json).value().find(0, "textId"));
}

TEST(DocumentCalls, ParseFailureIsAnAnswerWithTheMessage) {
  DocumentStore store;
  CallOutput out = call("parse_document", "", "[1,\n2,]", store);
  ASSERT_TRUE(out.ok);
  EXPECT_EQ(stable(out.json),
            R"({"error":"Expected a value but found ']' at line 2, column 3. Trailing commas are not allowed in JSON","line":2,"column":3,"durationMs":_})");
  EXPECT_FALSE(store.get(1).document);
}

TEST(DocumentCalls, ParseWithTrimTakesBlankAsEmptyObjectAndCountsPositionsInTheWholeText) {
  DocumentStore store;
  // With trim on, blank text becomes an empty object. bytes is still 4, the raw length before
  // trimming.
  CallOutput blank = call("parse_document", R"({"trim":true})", " \n\xC2\xA0", store);
  EXPECT_EQ(stable(blank.json), R"({"documentId":1,"durationMs":_,"summary":{"kind":"object","size":0,"nodes":1,"bytes":4}})");
  CallOutput bom = call("parse_document", R"({"trim":true})", "\xEF\xBB\xBF[true]", store);
  EXPECT_NE(bom.json.find("\"kind\":\"array\""), std::string::npos);
  CallOutput bad = call("parse_document", R"({"trim":true})", "\n\n  [x]", store);
  EXPECT_NE(bad.json.find("found 'x' at line 3, column 4"), std::string::npos) << bad.json;
  // Without trim the byte-order mark is not JSON.
  CallOutput strict = call("parse_document", "", "\xEF\xBB\xBF[true]", store);
  EXPECT_NE(strict.json.find("\"error\""), std::string::npos);
}

TEST(DocumentCalls, ValidateJsonText) {
  DocumentStore store;
  // markup reports a string value holding a tag such as <script>; the check still passes. A key
  // named constructor fails it, with a reason that points to the fixer.
  EXPECT_EQ(call("validate_json_text", "", R"({"a":"x"})", store).json, R"({"ok":true,"markup":false})");
  // Blank text is not checked.
  EXPECT_EQ(call("validate_json_text", "", " \n\xC2\xA0", store).json, R"({"ok":true,"blank":true})");
  EXPECT_EQ(call("validate_json_text", "", R"({"a":"<script>"})", store).json, R"({"ok":true,"markup":true})");
  EXPECT_EQ(call("validate_json_text", "", R"({"constructor":1})", store).json,
            R"({"ok":false,"reason":"Disallowed property name \"constructor\" Please check your JSON and try again. Or use the JSON Fixer to fix your JSON."})");
  // A stored document is checked without parsing again.
  call("parse_document", "", R"([[{"prototype":0}]])", store);
  std::string by_id = call("validate_json_text", R"({"documentId":1})", "", store).json;
  EXPECT_NE(by_id.find("Disallowed property name \\\"prototype\\\""), std::string::npos) << by_id;
  EXPECT_FALSE(call("validate_json_text", R"({"documentId":7})", "", store).ok);
}

TEST(DocumentCalls, TextActionsAnswerNoticeAndBulkText) {
  DocumentStore store;
  // Text actions put the notice fields in the JSON answer and the new text in the body.
  CallOutput beautify = call("beautify_text", "", R"({"a":[1]})", store);
  EXPECT_EQ(beautify.json, R"({"changed":true,"notice":"success","message":"JSON formatted successfully!","code":"formatted","detail":"","offerFix":false})");
  EXPECT_EQ(beautify.body, "{\n  \"a\": [\n    1\n  ]\n}");
  // Invalid input answers changed false, an error notice whose message is the parse detail
  // prefixed with "Invalid JSON: ", offerFix true, and an empty body.
  CallOutput bad = call("stringify_text", "", "{", store);
  EXPECT_EQ(bad.json,
            R"({"changed":false,"notice":"error","message":"Invalid JSON: Expected a member name in double quotes or '}' but found the end of the text at line 1, column 2","code":"invalidJson","detail":"Expected a member name in double quotes or '}' but found the end of the text at line 1, column 2","offerFix":true})");
  EXPECT_EQ(bad.body, "");
  CallOutput minify = call("minify_text", "", "[ 1 ,\n 2 ]", store);
  // A successful minify carries no notice at all: notice is "none" and the message is empty.
  EXPECT_EQ(minify.json, R"({"changed":true,"notice":"none","message":"","code":"","detail":"","offerFix":false})");
  EXPECT_EQ(minify.body, "[1,2]");
  CallOutput parse = call("unstringify_text", "", R"("[1,2]")", store);
  EXPECT_EQ(parse.body, "[1,2]");
  // Blank input is not parsed. It answers an info notice asking for JSON first.
  CallOutput blank = call("unstringify_text", "", " ", store);
  EXPECT_EQ(blank.json, R"({"changed":false,"notice":"info","message":"Please add JSON first!","code":"addJsonFirst","detail":"","offerFix":false})");
}

TEST(DocumentCalls, FixAnswersTheRepairedTextAsTheBodyOnlyWhenItReplacesTheEditorText) {
  DocumentStore store;
  // The changes list names each repair made, and the body is the repaired text formatted with two
  // spaces.
  CallOutput fixed = call("repair_json", "", "{a: 1,}", store);
  ASSERT_TRUE(fixed.ok) << fixed.error;
  EXPECT_EQ(fixed.json,
            R"({"status":"fixed","notice":"success","message":"JSON fixed successfully!","replace":true,"success":true,)"
            R"("changes":["Added quotes to unquoted keys","Removed trailing commas","JSON successfully fixed and formatted!"]})");
  EXPECT_EQ(fixed.body, "{\n  \"a\": 1\n}");
  // Valid or hopeless text stays as it is: nothing comes back to replace it.
  CallOutput valid = call("repair_json", "", R"({"a":1})", store);
  EXPECT_NE(valid.json.find(R"("status":"valid")"), std::string::npos) << valid.json;
  EXPECT_NE(valid.json.find(R"("replace":false)"), std::string::npos);
  EXPECT_EQ(valid.body, "");
  CallOutput failed = call("repair_json", "", R"({"a" @})", store);
  EXPECT_NE(failed.json.find(R"("status":"failed")"), std::string::npos) << failed.json;
  EXPECT_EQ(failed.body, "");
  // A big repaired text is held too, like the text actions' results.
  CallOutput big = call("repair_json", "", "{a: \"" + std::string(DocumentStore::kHeldTextMinBytes, 'z') + "\",}", store);
  auto answer = parse_json(big.json);
  ASSERT_TRUE(answer.ok()) << big.json;
  auto text_id = answer.value().find(0, "textId");
  ASSERT_TRUE(text_id);
  EXPECT_EQ(*store.text(static_cast<DocumentStore::Id>(answer.value().number(*text_id))), big.body);
}

TEST(DocumentCalls, HoldTextKeepsAnyTextForLaterCallsToName) {
  DocumentStore store;
  // length counts UTF-16 units: two brackets, two quotes and two units for the emoji make 6.
  CallOutput held = call("hold_text", "", "[\"\xF0\x9F\x98\x80\"]", store);  // an emoji: two UTF-16 units
  ASSERT_TRUE(held.ok) << held.error;
  auto answer = parse_json(held.json);
  ASSERT_TRUE(answer.ok()) << held.json;
  EXPECT_EQ(answer.value().number(*answer.value().find(0, "length")), 6.0);
  const std::string named =
      R"({"textId":)" + std::to_string(static_cast<long long>(answer.value().number(*answer.value().find(0, "textId")))) + "}";
  CallOutput named_call = call("minify_text", named, "", store);
  EXPECT_TRUE(named_call.ok) << named_call.error;
  ASSERT_TRUE(call("release_text", named, "", store).ok);
  EXPECT_EQ(call("minify_text", named, "", store).error, kUnknownText);
}

}  // namespace
}  // namespace quillon
