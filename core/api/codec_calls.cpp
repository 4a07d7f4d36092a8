// The encoder/decoder's calls. The input is the body, or a "text" argument
// (a JSON string keeps lone surrogates that a UTF-8 body cannot carry). A
// failed conversion is a call failure whose message is the line the screen
// shows in the other pane ("Error encoding: ...", "Error decoding: ...").
#include <string>

#include "core/api/registry.h"
#include "core/document/write.h"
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
  if (!id) return CallOutput::failure("Missing \"scheme\" (one of " + scheme_list() + ")");
  auto scheme = find_scheme(*id);
  if (!scheme) return CallOutput::failure("Unknown scheme \"" + std::string(*id) + "\" (one of " + scheme_list() + ")");
  std::string_view text = in.args.string("text").value_or(in.body);
  Result<std::string> converted = convert(*scheme, text);
  if (!converted.ok()) return CallOutput::failure(converted.error().message);
  std::string out = "{\"text\":";
  append_json_string(out, converted.value());
  out += '}';
  return CallOutput::result(std::move(out));
}

CallOutput schemes_call(const CallInput&) {
  std::string out = "[";
  for (const auto& info : codec_schemes()) {
    if (out.size() > 1) out += ',';
    out += "{\"id\":";
    append_json_string(out, info.id);
    out += ",\"label\":";
    append_json_string(out, info.label);
    out += '}';
  }
  out += ']';
  return CallOutput::result(std::move(out));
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
