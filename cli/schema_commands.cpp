// `schema validate|generate|mock|library`: the schema screen's four tools.
//   schema validate --schema S [--formats] [DATA]   exit 0 valid, 1 invalid, 2 bad input;
//                                       --formats checks `format` too
//   schema generate [DATA]              the schema of a sample
//   schema mock [--profile P] [--count N] [--seed S] [--now MS] [SCHEMA]
//   schema library [NAME]               the ready-made schemas
// DATA and SCHEMA are files, or standard input when absent or -.
#include <charconv>
#include <chrono>
#include <cmath>
#include <string>

#include "cli/command.h"
#include "cli/io.h"
#include "core/common/text.h"
#include "core/tools/schema/generate.h"
#include "core/tools/schema/library.h"
#include "core/tools/schema/mock.h"
#include "core/tools/schema/validate.h"

namespace quillon::cli {

namespace {

// This one text is passed to write_usage_error by every usage error in this file, and it is also
// the usage registered for the command in register_schema_commands.
constexpr const char* kUsage =
    "schema validate --schema S [--formats] [DATA] | generate [DATA] | mock [--profile P] [--count N] [--seed S] "
    "[--now MS] [SCHEMA] | library [NAME]";

// Returns whatever status write_usage_error gives; every tool returns it unchanged as the exit
// status.
int usage_error(std::string_view message) { return write_usage_error(kUsage, message); }

// Reads a file, or standard input when the path is "-". On failure it writes the reason to
// standard error and yields nullopt, which each caller turns into exit status 2.
std::optional<std::string> read_or_report(const std::string& path) {
  auto input = read_input(path);
  if (!input.ok()) {
    write_error("quillon-cli schema: " + input.error().message);
    return std::nullopt;
  }
  return std::move(input.value());
}

// An absent option gives `fallback`. A given option must parse in full as a finite double, or the
// answer is nullopt. For example, "7e2" gives 700, while "12abc", "nan" and "inf" are rejected.
std::optional<double> number_option(const ParsedArgs& parsed, std::string_view name, double fallback) {
  auto text = parsed.option(name);
  if (!text) return fallback;
  double value = 0;
  auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  // from_chars stops at the first character it cannot use, so the `end` test is what rejects
  // trailing text such as the "abc" in "12abc". isfinite rejects the infinities and NaN that
  // from_chars accepts.
  if (error != std::errc() || end != text->data() + text->size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The exit status is 0 for valid, 1 for invalid (the error list still goes to standard output) and
// 2 for any usage or input trouble.
int run_validate(const std::vector<std::string>& args) {
  auto parsed = parse_args(args, {"schema"}, {"formats"});
  if (!parsed || !parsed->option("schema") || parsed->positionals.size() > 1)
    return usage_error("quillon-cli schema validate: give --schema S and at most one DATA file");
  // With --schema "-" and DATA absent or "-", both inputs would read standard input, so this
  // pairing is refused before anything is read.
  if (*parsed->option("schema") == "-" && (parsed->positionals.empty() || parsed->positionals[0] == "-"))
    return usage_error("quillon-cli schema validate: only one input can be standard input");
  auto schema = read_or_report(*parsed->option("schema"));
  if (!schema) return 2;
  auto data = read_or_report(parsed->positionals.empty() ? "-" : parsed->positionals[0]);
  if (!data) return 2;
  // A nullopt result from validate_texts is reported as blank input with status 2, which keeps it
  // apart from status 1 for invalid data.
  auto result = validate_texts(*data, *schema, ValidationOptions{parsed->flag("formats")});
  if (!result) {
    write_error("quillon-cli schema validate: the data or the schema is blank");
    return 2;
  }
  if (result->valid) {
    write_output("Valid JSON\n");
    return 0;
  }
  std::string out;
  // Each error is written as one line, "path<TAB>message", followed by a count line. Two errors
  // end with "2 errors found", and one error ends with "1 error found".
  for (const auto& e : result->errors) out += e.path + "\t" + e.message + "\n";
  const std::size_t n = result->errors.size();
  out += std::to_string(n) + (n == 1 ? " error found\n" : " errors found\n");
  write_output(out);
  return 1;
}

// The status is 2 when the sample cannot be read and 1 when generate_schema_text fails; otherwise
// the generated schema is printed.
int run_generate(const std::vector<std::string>& args) {
  auto parsed = parse_args(args, {});
  if (!parsed || parsed->positionals.size() > 1) return usage_error("quillon-cli schema generate: give at most one DATA file");
  auto data = read_or_report(parsed->positionals.empty() ? "-" : parsed->positionals[0]);
  if (!data) return 2;
  auto schema = generate_schema_text(*data);
  if (!schema.ok()) {
    write_error(schema.error().message);
    return 1;
  }
  write_json_result(schema.value());
  return 0;
}

// The defaults are profile "users", count 10, seed 42, and the current wall-clock time in
// milliseconds since the epoch.
int run_mock(const std::vector<std::string>& args) {
  auto parsed = parse_args(args, {"profile", "count", "seed", "now"});
  if (!parsed || parsed->positionals.size() > 1) return usage_error("quillon-cli schema mock: unknown option or extra argument");
  MockSettings settings;
  std::string profile = parsed->option("profile").value_or("users");
  settings.profile = profile;
  auto count = number_option(*parsed, "count", 10);
  auto seed = number_option(*parsed, "seed", 42);
  const double now_default = static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                     std::chrono::system_clock::now().time_since_epoch())
                                                     .count());
  auto now = number_option(*parsed, "now", now_default);
  // Capping the magnitude at 8.64e15 keeps the value far inside the std::int64_t range, so the
  // cast that fills settings.now_ms cannot overflow.
  if (!count || !seed || !now || std::fabs(*now) > 8.64e15)
    return usage_error("quillon-cli schema mock: --count, --seed and --now take numbers");
  // The bounds are inclusive: 1 and 5000 pass, while 0 and 5001 are usage errors.
  if (*count < 1 || *count > 5000) return usage_error("quillon-cli schema mock: --count must be between 1 and 5000");
  settings.count = *count;
  settings.seed = *seed;
  // The cast truncates toward zero, so --now 1.9 becomes 1.
  settings.now_ms = static_cast<std::int64_t>(*now);
  // The schema is read only after every option has passed its checks, so a bad option is reported
  // without consuming standard input.
  auto schema = read_or_report(parsed->positionals.empty() ? "-" : parsed->positionals[0]);
  if (!schema) return 2;
  auto rows = generate_mock_text(*schema, settings);
  if (!rows.ok()) {
    write_error(rows.error().message);
    return 1;
  }
  write_json_result(rows.value());
  return 0;
}

// The arguments are used raw, without parse_args, so a word such as "--x" is looked up as a NAME.
int run_library(const std::vector<std::string>& args) {
  if (args.size() > 1) return usage_error("quillon-cli schema library: give at most one NAME");
  if (args.empty()) {
    std::string out;
    // Each category line is followed by that category's entries, indented two spaces as
    // "name<TAB>description". The whole library is scanned once per category, so an entry whose
    // category is not in schema_library_categories() is not listed.
    for (std::string_view category : schema_library_categories()) {
      out += std::string(category) + "\n";
      for (const auto& entry : schema_library())
        if (entry.category == category)
          out += "  " + std::string(entry.name) + "\t" + std::string(entry.description) + "\n";
    }
    write_output(out);
    return 0;
  }
  const LibrarySchema* entry = find_library_schema(args[0]);
  if (!entry) {
    write_error("quillon-cli schema library: no schema named \"" + args[0] + "\"");
    return 1;
  }
  write_json_result(library_schema_text(*entry));
  return 0;
}

// The first argument picks the tool, and the rest is forwarded unchanged. A missing or unknown
// tool is a usage error.
int run_schema(const std::vector<std::string>& args) {
  if (args.empty()) return usage_error("quillon-cli schema: give a tool");
  std::vector<std::string> rest(args.begin() + 1, args.end());
  if (args[0] == "validate") return run_validate(rest);
  if (args[0] == "generate") return run_generate(rest);
  if (args[0] == "mock") return run_mock(rest);
  if (args[0] == "library") return run_library(rest);
  return usage_error("quillon-cli schema: unknown tool '" + args[0] + "'");
}

}  // namespace

void register_schema_commands(std::vector<Command>& commands) {
  commands.push_back({"schema", kUsage,
                      "Schema tools: validate (exit 0 valid, 1 invalid), generate, seeded mock rows, library",
                      run_schema});
}

}  // namespace quillon::cli
