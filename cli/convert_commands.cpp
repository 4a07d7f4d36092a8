// `import`: converts a YAML, XML or CSV file to JSON text (other files pass
// through), choosing the conversion as the desktop program does, by media type
// and file name. `export`: writes a JSON text in one of the seven export
// formats. Both write the text and a line break to standard output.
#include <string>

#include "cli/command.h"
#include "cli/io.h"
#include "core/common/utf8.h"
#include "core/convert/export.h"
#include "core/convert/import.h"

namespace quillon::cli {

namespace {


// Files are read as the desktop program reads them: UTF-8 unless a byte-order
// mark says UTF-16; the mark is dropped and malformed sequences become U+FFFD.
std::string decode_file_text(const std::string& bytes) {
  // Bytes are read as unsigned so comparisons such as == 0xFF hold even where char is signed.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  std::string out;
  out.reserve(bytes.size());
  // FF FE marks little-endian UTF-16 and FE FF big-endian. Anything shorter than two bytes, or
  // without either mark, is taken as UTF-8.
  if (bytes.size() >= 2 && ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF))) {
    const bool little = byte(0) == 0xFF;
    // Joins two bytes into one 16-bit unit in the marked order: 41 00 gives 0x0041 little-endian,
    // and 00 41 gives the same big-endian.
    const auto unit = [&](std::size_t i) {
      return little ? static_cast<std::uint32_t>(byte(i) | (byte(i + 1) << 8))
                    : static_cast<std::uint32_t>((byte(i) << 8) | byte(i + 1));
    };
    // Starts past the mark. The loop runs only while both bytes of a unit are present.
    std::size_t i = 2;
    for (; i + 1 < bytes.size(); i += 2) {
      std::uint32_t c = unit(i);
      // A high surrogate followed by a low one forms one code point: D83D DE00 gives 0x10000 +
      // (0x3D << 10) + 0x200 = 0x1F600.
      if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
        // Skips the low unit that was just consumed.
        i += 2;
      } else if (c >= 0xD800 && c <= 0xDFFF) {
        // A surrogate without its partner becomes U+FFFD.
        c = 0xFFFD;
      }
      append_utf8(out, c);
    }
    // An odd trailing byte cannot form a unit and becomes one U+FFFD.
    if (i < bytes.size()) append_utf8(out, 0xFFFD);
    return out;
  }
  // Skips a UTF-8 byte-order mark.
  std::size_t i = bytes.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF ? 3 : 0;
  while (i < bytes.size()) {
    const unsigned char b0 = byte(i);
    // Takes the sequence length from the lead byte. Continuation bytes 80-BF, the overlong leads
    // C0 and C1, and F5-FF get 0 and are invalid.
    std::size_t length = b0 < 0x80 ? 1 : b0 >= 0xC2 && b0 <= 0xDF ? 2 : b0 >= 0xE0 && b0 <= 0xEF ? 3
                                      : b0 >= 0xF0 && b0 <= 0xF4 ? 4 : 0;
    bool valid = length > 0 && i + length <= bytes.size();
    // Each following byte must have the form 10xxxxxx.
    for (std::size_t k = 1; valid && k < length; ++k) valid = (byte(i + k) & 0xC0) == 0x80;
    if (valid && length == 3) {
      const unsigned char b1 = byte(i + 1);
      // E0 with a second byte below A0 is an overlong form; ED with A0 or above would encode a
      // surrogate.
      valid = !(b0 == 0xE0 && b1 < 0xA0) && !(b0 == 0xED && b1 >= 0xA0);
    }
    if (valid && length == 4) {
      const unsigned char b1 = byte(i + 1);
      // F0 with a second byte below 90 is overlong; F4 with 90 or above goes past U+10FFFF.
      valid = !(b0 == 0xF0 && b1 < 0x90) && !(b0 == 0xF4 && b1 >= 0x90);
    }
    // Only the lead byte is replaced and scanning resumes at the next byte. E2 82 41 gives U+FFFD,
    // then U+FFFD for the lone 82, then A.
    if (!valid) {
      append_utf8(out, 0xFFFD);
      ++i;
      continue;
    }
    out.append(bytes, i, length);
    i += length;
  }
  return out;
}

// Only '/' is treated as a separator.
std::string base_name(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

int run_import(const std::vector<std::string>& args) {
  auto parsed = parse_args(args, {"name", "mime"});
  if (!parsed || parsed->positionals.size() > 1) {
    write_error("Usage: quillon-cli import [--name FILE_NAME] [--mime TYPE] [FILE]");
    return 2;
  }
  const std::string path = parsed->positionals.empty() ? "-" : parsed->positionals.front();
  auto input = read_input(path);
  if (!input.ok()) {
    write_error(input.error().message);
    return 1;
  }
  const std::string text = decode_file_text(input.value());
  // --name wins. Otherwise a named file gives its base name, and standard input gives no name.
  const std::string name = parsed->option("name").value_or(path == "-" ? std::string() : base_name(path));
  const std::string mime = parsed->option("mime").value_or("");
  auto result = convert_import({text, name, mime});
  if (!result.ok()) {
    // An empty error message is shown as "Invalid YAML".
    write_error(result.error().message.empty() ? "Invalid YAML" : result.error().message);
    return 1;
  }
  // A converted file is JSON; a file passed through is left as it was.
  if (result.value().converted_from) write_json_result(result.value().json);
  else write_result(result.value().json);
  return 0;
}

int run_export(const std::vector<std::string>& args) {
  auto parsed = parse_args(args, {"format", "table"});
  // A missing or unknown --format leaves format empty, which falls into the usage error below.
  const auto format_id = parsed ? parsed->option("format") : std::nullopt;
  const auto format = format_id ? export_format_from_id(*format_id) : std::nullopt;
  if (!parsed || parsed->positionals.size() > 1 || !format) {
    write_error("Usage: quillon-cli export --format json|xml|csv|yaml|sql|toml|toon [--table NAME] [FILE]");
    return 2;
  }
  auto input = read_input(parsed->positionals.empty() ? "-" : parsed->positionals.front());
  if (!input.ok()) {
    write_error(input.error().message);
    return 1;
  }
  const std::string text = decode_file_text(input.value());
  const auto table = parsed->option("table");
  // Without --table, SQL output uses kDefaultSqlTable.
  auto written = write_export(*format, text, table ? std::string_view(*table) : kDefaultSqlTable);
  if (!written.ok()) {
    write_error(written.error().message.empty() ? "Unable to export" : written.error().message);
    return 1;
  }
  // Only JSON output goes through the colourable JSON sink.
  if (*format == ExportFormat::Json) write_json_result(written.value());
  else write_result(written.value());
  return 0;
}

}  // namespace

void register_convert_commands(std::vector<Command>& commands) {
  commands.push_back({"import", "import [--name FILE_NAME] [--mime TYPE] [FILE]",
                      "Convert a YAML, XML or CSV file to JSON (chosen by media type and name)", run_import});
  commands.push_back({"export", "export --format json|xml|csv|yaml|sql|toml|toon [--table NAME] [FILE]",
                      "Write a JSON text as JSON, XML, CSV, YAML, SQL, TOML or TOON", run_export});
}

}  // namespace quillon::cli
