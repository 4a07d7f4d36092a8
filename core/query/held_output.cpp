/*
 * Keeps large query outputs in memory, each with an index of where every 256th line begins, so a
 * window of lines can be cut out without scanning from the start. A process-wide registry gives
 * each held output the next id and drops the oldest once four are held. Outputs are handed out as
 * shared pointers, so a caller still holding one keeps its text alive after eviction or release.
 * add_output_members decides whether an output goes to the page whole, or is held and described
 * with its first lines.
 */
#include "core/query/held_output.h"

#include <algorithm>
#include <cstring>

#include "core/document/json_builder.h"

namespace quillon {

HeldOutput::HeldOutput(std::string text) : text_(std::move(text)) {
  if (text_.empty()) return;
  const char* data = text_.data();
  const std::size_t size = text_.size();
  block_starts_.push_back(0);
  std::uint64_t line = 0;
  for (std::size_t at = 0;;) {
    const void* found = std::memchr(data + at, '\n', size - at);
    if (!found) break;
    at = static_cast<std::size_t>(static_cast<const char*>(found) - data) + 1;
    ++line;
    if (line % kBlockLines == 0) block_starts_.push_back(at);
  }
  // A text with n line breaks has n + 1 lines: "a\nb\n" gives 3, the last one empty.
  line_count_ = line + 1;
}

std::vector<std::string_view> HeldOutput::lines(std::uint64_t from, std::uint64_t count) const {
  std::vector<std::string_view> out;
  // This also covers the empty output, whose block_starts_ is empty and must not be indexed.
  if (from >= line_count_) return out;
  count = std::min(count, line_count_ - from);
  out.reserve(static_cast<std::size_t>(count));
  std::string_view text = text_;
  std::size_t at = static_cast<std::size_t>(block_starts_[static_cast<std::size_t>(from / kBlockLines)]);
  // From the block's first line, step over the remaining from % 256 line breaks; they exist
  // because from < line_count_.
  for (std::uint64_t skip = from % kBlockLines; skip > 0; --skip) at = text.find('\n', at) + 1;
  while (out.size() < count) {
    std::size_t end = text.find('\n', at);
    // The last line has no break after it; `at` then passes the end, but the loop stops because
    // count was clamped to the lines left.
    if (end == std::string_view::npos) end = text.size();
    out.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

HeldOutputs::Held HeldOutputs::hold(std::string text) {
  auto output = std::make_shared<const HeldOutput>(std::move(text));
  // Declared before the lock, so an evicted output is destroyed after the mutex is released and
  // freeing a big text does not hold up other callers.
  std::shared_ptr<const HeldOutput> gone;  // freed outside the lock
  std::lock_guard lock(mutex_);
  // The map is ordered by id and ids only grow, so begin() is the oldest output.
  if (outputs_.size() >= kKept) {
    gone = std::move(outputs_.begin()->second);
    outputs_.erase(outputs_.begin());
  }
  const Id id = next_++;
  outputs_.emplace(id, output);
  return {id, std::move(output)};
}

std::shared_ptr<const HeldOutput> HeldOutputs::get(Id id) const {
  std::lock_guard lock(mutex_);
  auto found = outputs_.find(id);
  return found == outputs_.end() ? nullptr : found->second;
}

void HeldOutputs::release(Id id) {
  std::shared_ptr<const HeldOutput> gone;  // freed outside the lock
  std::lock_guard lock(mutex_);
  if (auto found = outputs_.find(id); found != outputs_.end()) {
    gone = std::move(found->second);
    outputs_.erase(found);
  }
}

void HeldOutputs::clear() {
  std::map<Id, std::shared_ptr<const HeldOutput>> gone;
  std::lock_guard lock(mutex_);
  gone.swap(outputs_);
}

HeldOutputs& held_outputs() {
  // Never destroyed, so the registry stays usable during program exit whatever the order of static
  // destruction.
  static HeldOutputs* outputs = new HeldOutputs();
  return *outputs;
}

std::string shown_line(std::string_view line) {
  if (line.size() <= kMaxShownLineBytes) return std::string(line);
  std::size_t cut = kMaxShownLineBytes;
  // Back to the start of a character (never inside a UTF-8 sequence).
  while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
  // line[cut] is the first byte dropped, so the kept part is at most 16384 bytes and ends on a
  // whole character.
  std::string out(line.substr(0, cut));
  out += "\xE2\x80\xA6";
  return out;
}

void add_line_window(JsonBuilder& b, const HeldOutput& output, std::uint64_t from, std::uint64_t count) {
  b.key("lines").begin_array();
  for (std::string_view line : output.lines(from, std::min<std::uint64_t>(count, kMaxWindowLines))) b.string(shown_line(line));
  b.end();
}

void add_output_members(JsonBuilder& b, std::string text) {
  if (text.size() <= kShownWholeBytes) {
    b.field("result", text);
    return;
  }
  auto held = held_outputs().hold(std::move(text));
  const HeldOutput& output = *held.output;
  b.field("result", nullptr).key("output").begin_object();
  b.field("outputId", held.id).field("lineCount", output.line_count()).field("bytes", output.text().size());
  add_line_window(b, output, 0, kFirstLines);
  b.end();
}

}  // namespace quillon
