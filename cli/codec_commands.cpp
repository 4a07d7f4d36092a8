// `encode` and `decode`: the encoder/decoder's nine schemes on a file or on
// standard input. The input is taken exactly as it is when encoding; the
// encoded text is printed as one line. When decoding, one final line break of
// the input is dropped (it ends the encoded line, so `encode | decode` gives
// back the original) and the decoded text is printed exactly.
#include <string>

#include "cli/command.h"
#include "cli/io.h"
#include "core/tools/codec/codec.h"

namespace quillon::cli {

namespace {

std::string scheme_ids() {
  std::string ids;
  for (const auto& info : codec_schemes()) {
    if (!ids.empty()) ids += ", ";
    ids += info.id;
  }
  return ids;
}

int run_codec(const std::vector<std::string>& args, bool encoding) {
  const std::string usage =
      std::string("Usage: quillon-cli ") + (encoding ? "encode" : "decode") + " --scheme NAME [FILE]";
  auto parsed = parse_args(args, {"scheme"});
  if (!parsed || parsed->positionals.size() > 1) {
    write_error(usage);
    return 2;
  }
  auto id = parsed->option("scheme");
  if (!id) {
    write_error("Missing --scheme (one of " + scheme_ids() + ")");
    write_error(usage);
    return 2;
  }
  auto scheme = find_scheme(*id);
  if (!scheme) {
    write_error("Unknown scheme '" + *id + "' (one of " + scheme_ids() + ")");
    return 2;
  }
  auto input = read_input(parsed->positionals.empty() ? "-" : parsed->positionals[0]);
  if (!input.ok()) {
    write_error(input.error().message);
    return 1;
  }
  std::string& text = input.value();
  if (encoding) {
    auto encoded = encode_text(*scheme, text);
    if (!encoded.ok()) {
      write_error(encoded.error().message);
      return 1;
    }
    write_output(encoded.value() + "\n");
    return 0;
  }
  if (!text.empty() && text.back() == '\n') {
    text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
  }
  auto decoded = decode_text(*scheme, text);
  if (!decoded.ok()) {
    write_error(decoded.error().message);
    return 1;
  }
  write_result(decoded.value());
  return 0;
}

int run_encode(const std::vector<std::string>& args) { return run_codec(args, true); }
int run_decode(const std::vector<std::string>& args) { return run_codec(args, false); }

}  // namespace

void register_codec_commands(std::vector<Command>& commands) {
  // The summaries name the schemes, so they are made once; commands hold views.
  static const std::string schemes = " (" + scheme_ids() + ")";
  static const std::string encode = "Encode text under a scheme" + schemes;
  static const std::string decode = "Decode text under a scheme" + schemes;
  commands.push_back({"encode", "encode --scheme NAME [FILE]", encode, run_encode});
  commands.push_back({"decode", "decode --scheme NAME [FILE]", decode, run_decode});
}

}  // namespace quillon::cli
