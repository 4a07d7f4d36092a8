#pragma once
// Input and output helpers shared by the CLI commands.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/result.h"
#include "core/document/write.h"

namespace quillon::cli {

// Reads FILE, or standard input when the path is empty or "-". Bytes as they are.
Result<std::string> read_input(const std::string& path);

// An input text: a regular file (named, or on standard input) is read into a
// page mapping of its size, other inputs (pipes, terminals) into a string.
class InputText {
 public:
  InputText() = default;
  ~InputText();
  InputText(InputText&& other) noexcept;
  InputText& operator=(InputText&& other) noexcept;
  InputText(const InputText&) = delete;
  InputText& operator=(const InputText&) = delete;

  std::string_view view() const { return mapped_ ? std::string_view(mapped_, mapped_size_) : std::string_view(read_); }

 private:
  friend Result<InputText> read_input_text(const std::string& path);
  char* mapped_ = nullptr;
  std::size_t mapped_size_ = 0;
  std::size_t mapping_bytes_ = 0;
  std::string read_;
};
Result<InputText> read_input_text(const std::string& path);

// Writes text to standard output as it is (no newline added).
void write_output(std::string_view text);
// Writes part of the output; finish_output() flushes it once all is written.
void write_piece(std::string_view text);
void finish_output();
// Writes a message line to standard error.
void write_error(std::string_view message);
// Writes `message` (unless empty) and the line "Usage: quillon-cli " + `usage`
// to standard error; answers 2, the exit status of a usage error.
int write_usage_error(std::string_view usage, std::string_view message = {});

// Output as jq writes it: coloured on a terminal unless NO_COLOR is set, or as
// -C (always) or -M (never) asks; main decides once for the run.
enum class ColourChoice { Auto, Always, Never };
void choose_colour(ColourChoice choice);
bool colour_output();
// A command's result: the text and a line break, unless it ends with one.
void write_result(std::string_view text);
// A JSON result: coloured when colour_output(), then a line break.
void write_json_result(std::string_view json);
// A sink that writes JSON to standard output in pieces, coloured when
// colour_output(); finish_json_output() ends it with a line break.
JsonSink json_output_sink();
void finish_json_output();

// Splits args into options ("--name value" or "--flag") and positionals.
// `value_options` lists the options that take a value. Answers nullopt on a
// missing value or an option that is not in `value_options` or `flag_options`.
struct ParsedArgs {
  std::vector<std::pair<std::string, std::string>> options;
  std::vector<std::string> positionals;
  std::optional<std::string> option(std::string_view name) const;
  bool flag(std::string_view name) const;
};
std::optional<ParsedArgs> parse_args(const std::vector<std::string>& args,
                                     const std::vector<std::string>& value_options,
                                     const std::vector<std::string>& flag_options = {});

}  // namespace quillon::cli
