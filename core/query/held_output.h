#pragma once
// Query outputs kept in the host for the panel to draw a window of lines at a
// time. A filter over a 100 MB document can answer 100 MB; sending that into
// the page and splitting it there held the window for seconds, so an output
// over kShownWholeBytes stays here under an id, and the page asks for the
// lines it draws (and the host copies it to the clipboard).

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

class JsonBuilder;

// Outputs up to this size go to the page whole.
inline constexpr std::size_t kShownWholeBytes = std::size_t{1} << 20;
// Lines sent with the answer, before the page asks for more.
inline constexpr std::size_t kFirstLines = 200;
// The most lines one window may ask for.
inline constexpr std::size_t kMaxWindowLines = 2000;
// A line is drawn on one row: a longer one is cut there (Copy still has it whole).
inline constexpr std::size_t kMaxShownLineBytes = 16 * 1024;

// An output and where its lines start, every kBlockLines lines.
class HeldOutput {
 public:
  static constexpr std::size_t kBlockLines = 256;

  explicit HeldOutput(std::string text);
  const std::string& text() const { return text_; }
  // Lines as the panel numbers them: split at every line break (a final break
  // leaves an empty last line); an empty output has none.
  std::uint64_t line_count() const { return line_count_; }
  // Lines [from, from + count) as they are; fewer at the end.
  std::vector<std::string_view> lines(std::uint64_t from, std::uint64_t count) const;

 private:
  std::string text_;
  std::uint64_t line_count_ = 0;
  std::vector<std::uint64_t> block_starts_;
};

// The held outputs of this process (the query panel's; thread-safe). At most
// kKept are held: an older one goes when a newer one comes.
class HeldOutputs {
 public:
  static constexpr std::size_t kKept = 4;
  using Id = std::uint64_t;

  struct Held {
    Id id;
    std::shared_ptr<const HeldOutput> output;
  };
  Held hold(std::string text);
  std::shared_ptr<const HeldOutput> get(Id id) const;  // empty when unknown or released
  void release(Id id);
  void clear();

 private:
  mutable std::mutex mutex_;
  Id next_ = 1;
  std::map<Id, std::shared_ptr<const HeldOutput>> outputs_;
};

HeldOutputs& held_outputs();

// A line as drawn: one over kMaxShownLineBytes is cut at a character boundary
// and ends with an ellipsis.
std::string shown_line(std::string_view line);

// The members that describe an output to the page, into an open object of `b`:
// "result" with the whole text when it is small; else "result": null and
// "output": {"outputId", "lineCount", "bytes", "lines": the first lines}.
void add_output_members(JsonBuilder& b, std::string text);

// "lines" of a window, into an open object of `b`.
void add_line_window(JsonBuilder& b, const HeldOutput& output, std::uint64_t from, std::uint64_t count);

}  // namespace quillon
