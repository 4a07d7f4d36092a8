// The stats view's walk on the generated document of about 100 MB that
// bench/compare.sh builds (twitter, citm_catalog and canada from the corpus,
// repeated inside one array), and on each corpus file alone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "core/document/parse.h"
#include "core/views/stats/json_stats.h"

namespace {

using namespace quillon;

std::string corpus(const char* name) {
  std::ifstream in(std::string(QUILLON_CORPUS_DIR) + "/bench/" + name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::size_t target_bytes() {
  const char* mb = std::getenv("QUILLON_BENCH_MB");
  return static_cast<std::size_t>(mb ? std::atoi(mb) : 100) * 1'000'000;
}

const Document& big_document() {
  static const Document doc = [] {
    const std::string parts[] = {corpus("twitter.json"), corpus("citm_catalog.json"), corpus("canada.json")};
    std::string text = "[";
    bool first = true;
    while (text.size() < target_bytes()) {
      for (const std::string& part : parts) {
        if (!first) text += ",\n";
        first = false;
        text += part;
      }
    }
    text += ']';
    return std::move(parse_json(text).value());
  }();
  return doc;
}

void BM_StatsWalk100MB(benchmark::State& state) {
  const Document& doc = big_document();
  for (auto _ : state) {
    auto stats = compute_stats(doc);
    benchmark::DoNotOptimize(stats);
  }
  state.counters["nodes"] = static_cast<double>(doc.node_count());
}
BENCHMARK(BM_StatsWalk100MB)->Unit(benchmark::kMillisecond);

void BM_StatsWalkCorpus(benchmark::State& state, const char* name) {
  const Document doc = std::move(parse_json(corpus(name)).value());
  for (auto _ : state) {
    auto stats = compute_stats(doc);
    benchmark::DoNotOptimize(stats);
  }
}
BENCHMARK_CAPTURE(BM_StatsWalkCorpus, twitter, "twitter.json")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StatsWalkCorpus, citm_catalog, "citm_catalog.json")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StatsWalkCorpus, canada, "canada.json")->Unit(benchmark::kMicrosecond);

}  // namespace
