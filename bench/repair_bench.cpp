// Repair throughput on a 10 MB damaged document (real-world files with the
// quotes around names removed, trailing commas and comments added), and the
// inputs that break backtracking or recursive repairers.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/generated_document.h"
#include "core/repair/repair_engine.h"
#include "core/repair/repair_json.h"
#include "core/repair/text_rewrites.h"

namespace {

bool identifier(std::string_view s) {
  // Only names like user_1 lose their quotes; "2nd", "a-b" or an empty name stay quoted.
  if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

// Unquotes names, adds a trailing comma to every container and a comment after
// every 50th comma.
std::string damage(const std::string& json) {
  std::string out;
  // Room for an eighth more bytes for the added commas and comments.
  out.reserve(json.size() + json.size() / 8);
  std::size_t commas = 0;
  bool after_value = false;
  for (std::size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (c == '"') {
      // In the scan below a backslash skips the character after it, so an escaped quote does not
      // end the string; j stops on the closing quote or at the end.
      std::size_t j = i + 1;
      while (j < json.size() && json[j] != '"') j += json[j] == '\\' ? 2 : 1;
      const std::string_view content(json.data() + i + 1, j - i - 1);
      std::size_t k = j + 1;
      while (k < json.size() && std::isspace(static_cast<unsigned char>(json[k]))) ++k;
      // The string is a name when the next non-space character is a colon; its content goes out
      // raw, escapes included.
      if (k < json.size() && json[k] == ':' && identifier(content)) out.append(content);
      else out.append(json, i, j + 1 - i);
      // Resume after the closing quote, since the loop's ++i steps past j.
      i = j;
      after_value = true;
      continue;
    }
    // A comma goes before a closer only when a value precedes it: [1,2] becomes [1,2,] while []
    // stays [].
    if ((c == '}' || c == ']') && after_value) out += ',';
    out += c;
    // Counts only commas from the input, not the trailing ones added above, so the 50th, 100th and
    // so on are each followed by a comment.
    if (c == ',' && ++commas % 50 == 0) out += " /* note */ ";
    // Whitespace leaves the state unchanged; after } or ] or a scalar character the next closer
    // gets a comma, so [{"a":1}] becomes [{a:1,},].
    if (!std::isspace(static_cast<unsigned char>(c))) after_value = c != ',' && c != ':' && c != '[' && c != '{';
  }
  return out;
}

const std::string& damaged_document() {
  // damage runs once on each corpus file, and the 10 MB target is measured on the damaged text.
  static const std::string text = quillon::bench::corpus_mix(10'000'000, damage);
  return text;
}

void run_on(benchmark::State& state, const std::string& text, auto&& repair) {
  if (text.empty()) {
    state.SkipWithError("corpus not found");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(repair(text));
  // Both factors are widened before multiplying, and the bytes are of the damaged input, not the
  // repaired output.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_EngineOnDamaged10MB(benchmark::State& state) {
  run_on(state, damaged_document(), [](const std::string& t) { return quillon::repair_engine(t).ok(); });
}
void BM_RewritesOnDamaged10MB(benchmark::State& state) {
  run_on(state, damaged_document(), [](const std::string& t) { return quillon::apply_rewrites(t).text.size(); });
}
void BM_RepairJsonOnDamaged10MB(benchmark::State& state) {
  run_on(state, damaged_document(), [](const std::string& t) { return quillon::repair_json(t).success; });
}

void BM_BlankLinesAfterValue(benchmark::State& state) {
  // A missing comma before 100,000 line breaks, then the next member.
  const std::string text = "{\"a\": 1" + std::string(100'000, '\n') + "\"b\": 2}";
  run_on(state, text, [](const std::string& t) { return quillon::repair_json(t).success; });
}
void BM_MillionOpenBrackets(benchmark::State& state) {
  // One million unclosed arrays, each nested in the one before.
  const std::string text(1'000'000, '[');
  run_on(state, text, [](const std::string& t) { return quillon::repair_json(t).success; });
}
void BM_Unterminated10MBString(benchmark::State& state) {
  const std::string text = "{\"a\": \"" + std::string(10'000'000, 'x');
  run_on(state, text, [](const std::string& t) { return quillon::repair_json(t).success; });
}
// Many strings that each run to the end of the input before they are read again.
void BM_ManyOpenApostrophes(benchmark::State& state) {
  // Each piece is three bytes, so 333,333 apostrophes open strings before the final comma.
  std::string text = "[";
  while (text.size() < 1'000'000) text += "'x\n";
  text += ",";
  run_on(state, text, [](const std::string& t) { return quillon::repair_engine(t).ok(); });
}

BENCHMARK(BM_EngineOnDamaged10MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RewritesOnDamaged10MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepairJsonOnDamaged10MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlankLinesAfterValue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MillionOpenBrackets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Unterminated10MBString)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManyOpenApostrophes)->Unit(benchmark::kMillisecond);

}  // namespace
