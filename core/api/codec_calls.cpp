// The encoder/decoder's calls. The input is the body, or a "text" argument
// (a JSON string keeps lone surrogates that a UTF-8 body cannot carry). A
// failed conversion is a call failure whose message is the line the screen
// shows in the other pane ("Error encoding: ...", "Error decoding: ...").
#include <string>

#include "core/api/registry.h"
#include "core/document/json_builder.h"
#include "core/tools/codec/codec.h"

namespace quillon {

namespace {

std::string scheme_list() {
  std::string list;
  for (const auto& info : codec_schemes()) {
    if (!list.empty()) list += ", ";
    list += info.id;
  }
  return list;
}

template <class Convert>
CallOutput convert_call(const CallInput& in, Convert convert) {
  auto id = in.args.string("scheme");
  auto scheme = find_scheme(*id);
  if (!scheme) return CallOutput::failure("Unknown scheme \"" + std::string(*id) + "\" (one of " + scheme_list() + ")");
  std::string_view text = in.args.string("text").value_or(in.body);
  Result<std::string> converted = convert(*scheme, text);
  if (!converted.ok()) return CallOutput::failure(converted.error().message);
  return CallOutput::result(json_object_with("text", converted.value()));
}

CallOutput schemes_call(const CallInput&) {
  JsonBuilder b;
  b.begin_array();
  for (const auto& info : codec_schemes()) b.begin_object().field("id", info.id).field("label", info.label).end();
  return CallOutput::result(b.end().take());
}

}  // namespace

void register_codec_calls(std::vector<CallEntry>& table) {
  const std::vector<ArgSpec> args = {{"scheme", ArgType::String}, {"text", ArgType::String, kOptional}};
  table.insert(table.end(), {
      {"codec_schemes", Lane::Pool, {}, schemes_call, "Lists the encoder/decoder schemes with their labels"},
      {"encode_text", Lane::Pool, args, [](const CallInput& in) { return convert_call(in, encode_text); }, "Encodes the text (body or \"text\") under \"scheme\""},
      {"decode_text", Lane::Pool, args, [](const CallInput& in) { return convert_call(in, decode_text); }, "Decodes the text (body or \"text\") under \"scheme\""},
  });
}

}  // namespace quillon
