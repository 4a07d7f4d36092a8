/*
 * Reads command input and writes command output for the command line tool. read_input returns a
 * whole string from a file or standard input. read_input_text returns an InputText that holds a
 * regular file in a page mapping when it can, and otherwise a string read as a stream. Output goes
 * to standard output in pieces, flushed by finish_output. JSON output may pass through one shared
 * JsonColourer, created by json_output_sink and ended by finish_json_output, so each JSON sink has
 * to be finished before the next one is made. parse_args splits a command's arguments into
 * options, flags and positionals.
 */
#include "cli/io.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/json_colour.h"
#include "core/common/memory.h"
#include "core/common/read_to_end.h"

namespace quillon::cli {

namespace {

// The whole stream (nothing of it has gone through the FILE's buffer yet).
bool read_all(std::FILE* file, std::string& data) { return read_to_end(fileno(file), data); }

// Reads an open file to its end and closes it; `name` heads the error.
Result<std::string> read_and_close(std::FILE* file, const std::string& name) {
  // errno is saved before fclose, which may change it.
  std::string data;
  bool ok = read_all(file, data);
  int err = errno;
  std::fclose(file);
  if (!ok) return Result<std::string>::failure(name + ": " + std::strerror(err));
  return Result<std::string>::success(std::move(data));
}

}  // namespace

Result<std::string> read_input(const std::string& path) {
  std::string data;
  if (path.empty() || path == "-") {
    // A read error on standard input is reported with errno's text under the name "standard
    // input".
    if (!read_all(stdin, data)) return Result<std::string>::failure(std::string("standard input: ") + std::strerror(errno));
    return Result<std::string>::success(std::move(data));
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return Result<std::string>::failure(path + ": " + std::strerror(errno));
  return read_and_close(file, path);
}

// Only mapped input owns pages. The read string frees itself.
InputText::~InputText() {
  if (mapped_) unmap_pages(mapped_, mapping_bytes_);
}

// The source is emptied so its destructor does not unmap the same pages again.
InputText::InputText(InputText&& other) noexcept
    : mapped_(other.mapped_), mapped_size_(other.mapped_size_), mapping_bytes_(other.mapping_bytes_),
      read_(std::move(other.read_)) {
  other.mapped_ = nullptr;
  other.mapped_size_ = other.mapping_bytes_ = 0;
}

InputText& InputText::operator=(InputText&& other) noexcept {
  if (this != &other) {
    // Releases its own mapping before taking over the other's.
    if (mapped_) unmap_pages(mapped_, mapping_bytes_);
    mapped_ = other.mapped_;
    mapped_size_ = other.mapped_size_;
    mapping_bytes_ = other.mapping_bytes_;
    read_ = std::move(other.read_);
    other.mapped_ = nullptr;
    other.mapped_size_ = other.mapping_bytes_ = 0;
  }
  return *this;
}

namespace {

// Reads a regular file of `size` bytes into a page mapping. Its huge pages
// cost a few faults where mapping the file itself costs one per 4 KB page,
// which on a virtual machine outweighs the copy. False when it cannot, or the
// file turns out shorter or longer (it is then read as a stream).
bool read_regular_file(int fd, std::size_t size, char*& data, std::size_t& bytes) {
  // Reading asks for size + 1 bytes. For a 1000-byte file, 1001 bytes are mapped and the read
  // stops at 1000 at end of file. Getting 1001 would mean the file grew, and fewer would mean it
  // shrank; either way the mapping is dropped.
  bytes = size + 1;  // one byte more shows whether the file has grown
  auto* mapping = static_cast<char*>(map_pages(bytes));
  if (!mapping) return false;
  std::size_t got = 0;
  while (got < size + 1) {
    // pread uses explicit offsets and does not move the descriptor's position, so the stream
    // fallback starts where the descriptor was.
    ssize_t n = pread(fd, mapping + got, size + 1 - got, static_cast<off_t>(got));
    // An interrupted read is retried. An error or end of file ends the loop.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got != size) {
    unmap_pages(mapping, bytes);
    return false;
  }
  data = mapping;
  return true;
}

}  // namespace

Result<InputText> read_input_text(const std::string& path) {
  InputText input;
  const bool standard = path.empty() || path == "-";
  int fd = standard ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Result<InputText>::failure(path + ": " + std::strerror(errno));
  struct stat info;
  // Only non-empty regular files read from offset 0 are mapped. Standard input redirected from a
  // partly consumed file is at a nonzero offset and is read as a stream from there. Pipes,
  // terminals and empty files are also read as streams.
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
      lseek(fd, 0, SEEK_CUR) == 0 &&
      read_regular_file(fd, static_cast<std::size_t>(info.st_size), input.mapped_, input.mapping_bytes_)) {
    input.mapped_size_ = static_cast<std::size_t>(info.st_size);
    // Standard input's descriptor is left open.
    if (!standard) close(fd);
    return Result<InputText>::success(std::move(input));
  }
  // This placeholder is overwritten on both branches below.
  Result<std::string> text = Result<std::string>::success({});
  if (standard) {
    text = read_input(path);
  } else {
    // Read through the same descriptor: opening a named pipe a second time
    // could miss what its writer sent in between.
    std::FILE* file = fdopen(fd, "rb");
    if (!file) {
      int err = errno;
      close(fd);
      return Result<InputText>::failure(path + ": " + std::strerror(err));
    }
    text = read_and_close(file, path);
  }
  if (!text.ok()) return Result<InputText>::failure(text.error());
  input.read_ = std::move(text).value();
  return Result<InputText>::success(std::move(input));
}

void write_piece(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

void finish_output() { std::fflush(stdout); }

void write_output(std::string_view text) {
  write_piece(text);
  finish_output();
}

namespace {

ColourChoice colour_choice = ColourChoice::Auto;
std::unique_ptr<JsonColourer> colourer;  // the JSON sink's, ended by finish_json_output

}  // namespace

void choose_colour(ColourChoice choice) { colour_choice = choice; }

bool colour_output() {
  // Computed once per process. NO_COLOR disables automatic colour only when it is set to something
  // non-empty.
  static const bool terminal = [] {
    const char* no_colour = std::getenv("NO_COLOR");
    return isatty(STDOUT_FILENO) && !(no_colour && *no_colour);
  }();
  // Always colours even when output is not a terminal. Auto colours only on a terminal, and any
  // other choice gives no colour.
  return colour_choice == ColourChoice::Always || (colour_choice == ColourChoice::Auto && terminal);
}

void write_result(std::string_view text) {
  write_piece(text);
  // Adds a line break only when the text lacks one.
  if (text.empty() || text.back() != '\n') write_piece("\n");
  finish_output();
}

JsonSink json_output_sink() {
  if (!colour_output()) return [](std::string_view piece) { write_piece(piece); };
  JsonColours colours;
  // An unreadable JQ_COLORS prints a warning, and colouring still goes ahead with the colours left
  // in `colours`.
  if (!read_jq_colours(std::getenv("JQ_COLORS"), colours)) write_error("Failed to set $JQ_COLORS");
  // Each colouring sink replaces the single global colourer, so only one colouring sink can be
  // active at a time. The returned lambda reaches the colourer through the global.
  colourer = std::make_unique<JsonColourer>(colours, [](std::string_view piece) { write_piece(piece); });
  return [](std::string_view piece) { colourer->feed(piece); };
}

void finish_json_output() {
  if (colourer) colourer->finish();
  colourer.reset();
  // finish_json_output always ends with a line break and a flush, whether or not output was
  // coloured.
  write_piece("\n");
  finish_output();
}

void write_json_result(std::string_view json) {
  json_output_sink()(json);
  finish_json_output();
}

void write_error(std::string_view message) {
  std::fwrite(message.data(), 1, message.size(), stderr);
  std::fputc('\n', stderr);
}

// Returns 2 so callers can return its result directly as their exit status.
int write_usage_error(std::string_view usage, std::string_view message) {
  if (!message.empty()) write_error(message);
  write_error("Usage: quillon-cli " + std::string(usage));
  return 2;
}

// Looks through options in command-line order, so with a repeated option the first occurrence
// wins: "--x a --x b" gives a.
std::optional<std::string> ParsedArgs::option(std::string_view name) const {
  for (const auto& [key, value] : options)
    if (key == name) return value;
  return std::nullopt;
}

// A flag is true when the name was given at all. This also holds for a value option that was
// given.
bool ParsedArgs::flag(std::string_view name) const { return option(name).has_value(); }

std::optional<ParsedArgs> parse_args(const std::vector<std::string>& args,
                                     const std::vector<std::string>& value_options,
                                     const std::vector<std::string>& flag_options) {
  ParsedArgs parsed;
  auto known = [](const std::vector<std::string>& list, const std::string& name) {
    for (const auto& item : list)
      if (item == name) return true;
    return false;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A bare "--" is only two characters long, so it reaches the separator branch below. A
    // single-dash argument such as "-x" counts as a positional.
    if (arg.size() > 2 && arg.rfind("--", 0) == 0) {
      std::string name = arg.substr(2);
      std::string value;
      auto eq = name.find('=');
      // The "--name=value" form is allowed only for value options. A flag written with "=" is
      // rejected.
      if (eq != std::string::npos) {
        value = name.substr(eq + 1);
        name.resize(eq);
        if (!known(value_options, name)) return std::nullopt;
      } else if (known(value_options, name)) {
        // A value option as the last argument has no value, and the whole parse fails.
        if (i + 1 >= args.size()) return std::nullopt;
        // The next argument is taken as the value even when it begins with "--".
        value = args[++i];
      } else if (!known(flag_options, name)) {
        return std::nullopt;
      }
      parsed.options.emplace_back(name, value);
    } else if (arg == "--") {
      // Every argument after "--" is a positional, even ones that look like options.
      for (++i; i < args.size(); ++i) parsed.positionals.push_back(args[i]);
    } else {
      parsed.positionals.push_back(arg);
    }
  }
  return parsed;
}

}  // namespace quillon::cli
