// Parser, writer and validation throughput on the benchmark corpus, and the
// Document's memory against its text ("mem_ratio", target at most 1.5 on
// realistic documents). A generated document of QUILLON_BENCH_MB megabytes
// (default 20) shows how the sizes scale.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/document/limits.h"
#include "core/document/parse.h"
#include "core/document/write.h"
#include "core/edit/text_actions.h"

namespace {

using namespace quillon;

// Indices into this list are the benchmark arguments; the index one past the end selects the
// generated document.
const char* kFiles[] = {"twitter.json", "citm_catalog.json", "canada.json", "gsoc-2018.json", "marine_ik.json",
                        "mesh.json"};

// A file that cannot be opened comes back as an empty string, which each benchmark reports as
// "corpus missing".
std::string load(const std::string& name) {
  std::ifstream in(std::filesystem::path(QUILLON_CORPUS_DIR) / "bench" / name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The corpus files joined into one array until it reaches the size.
const std::string& generated() {
  static const std::string text = [] {
    const char* env = std::getenv("QUILLON_BENCH_MB");
    std::size_t target = static_cast<std::size_t>(env ? std::atoi(env) : 20) * 1000000;
    std::string parts[] = {load("twitter.json"), load("citm_catalog.json"), load("canada.json")};
    std::string out = "[";
    // Each pass appends all three files, so the text can overshoot the target by up to one full
    // set; the separator starts only after the first file, once out holds more than the opening
    // bracket.
    while (out.size() < target) {
      for (auto& part : parts) {
        if (out.size() > 1) out += ",\n";
        out += part;
      }
    }
    return out + "]";
  }();
  return text;
}

const std::string& text_of(int index) {
  // Loaded lazily, one slot per file; the extra slot is never filled because the last index
  // returns generated() first.
  static std::string cache[std::size(kFiles) + 1];
  if (index == static_cast<int>(std::size(kFiles))) return generated();
  if (cache[index].empty()) cache[index] = load(kFiles[index]);
  return cache[index];
}

void name_args(benchmark::internal::Benchmark* b) {
  // Registers arguments 0 through 6 inclusive: the six files, then the generated document.
  for (int i = 0; i <= static_cast<int>(std::size(kFiles)); ++i) b->Arg(i);
}

void label(benchmark::State& state, const std::string& text) {
  int i = static_cast<int>(state.range(0));
  state.SetLabel(i < static_cast<int>(std::size(kFiles)) ? kFiles[i] : "generated");
  // Bytes per iteration are the input text's size, so every variant reports MB/s of the JSON it
  // was given.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_Parse(benchmark::State& state) {
  const std::string& text = text_of(static_cast<int>(state.range(0)));
  if (text.empty()) return state.SkipWithError("corpus missing");
  std::size_t memory = 0;
  for (auto _ : state) {
    // Each parsed Document is destroyed at the end of its iteration, so freeing it is part of the
    // timed work.
    auto doc = parse_json(text);
    if (!doc.ok()) return state.SkipWithError(doc.error().message.c_str());
    memory = doc.value().memory_bytes();
    benchmark::DoNotOptimize(memory);
  }
  state.counters["doc_MB"] = static_cast<double>(memory) / 1e6;
  // Document bytes over text bytes: a 30 MB Document from 20 MB of text gives 1.5.
  state.counters["mem_ratio"] = static_cast<double>(memory) / static_cast<double>(text.size());
  label(state, text);
}
BENCHMARK(BM_Parse)->Apply(name_args)->Unit(benchmark::kMillisecond);

void BM_Validate(benchmark::State& state) {
  const std::string& text = text_of(static_cast<int>(state.range(0)));
  if (text.empty()) return state.SkipWithError("corpus missing");
  for (auto _ : state) benchmark::DoNotOptimize(validate_json_text(text).ok);
  label(state, text);
}
BENCHMARK(BM_Validate)->Apply(name_args)->Unit(benchmark::kMillisecond);

void BM_WriteIndented(benchmark::State& state) {
  const std::string& text = text_of(static_cast<int>(state.range(0)));
  if (text.empty()) return state.SkipWithError("corpus missing");
  // Parsed once outside the loop so only the writer is timed.
  auto doc = parse_json(text);
  for (auto _ : state) benchmark::DoNotOptimize(write_json(doc.value(), 0, Layout::Indented).size());
  label(state, text);
}
BENCHMARK(BM_WriteIndented)->Apply(name_args)->Unit(benchmark::kMillisecond);

void BM_Beautify(benchmark::State& state) {
  const std::string& text = text_of(static_cast<int>(state.range(0)));
  if (text.empty()) return state.SkipWithError("corpus missing");
  // Takes the text itself; nothing is parsed before the loop, so whatever reading beautify_text
  // does is timed.
  for (auto _ : state) benchmark::DoNotOptimize(beautify_text(text).text->size());
  label(state, text);
}
BENCHMARK(BM_Beautify)->Apply(name_args)->Unit(benchmark::kMillisecond);

}  // namespace
