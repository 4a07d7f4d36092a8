// The stats view's walk on the generated document of about 100 MB that
// bench/compare.sh builds (twitter, citm_catalog and canada from the corpus,
// repeated inside one array), and on each corpus file alone.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/generated_document.h"
#include "core/document/parse.h"
#include "core/views/stats/json_stats.h"

namespace {

using namespace quillon;

using bench::corpus_text;
using bench::generated_document;

void BM_StatsWalk100MB(benchmark::State& state) {
  const Document& doc = generated_document();
  for (auto _ : state) {
    auto stats = compute_stats(doc);
    benchmark::DoNotOptimize(stats);
  }
  state.counters["nodes"] = static_cast<double>(doc.node_count());
}
BENCHMARK(BM_StatsWalk100MB)->Unit(benchmark::kMillisecond);

void BM_StatsWalkCorpus(benchmark::State& state, const char* name) {
  const Document doc = std::move(parse_json(corpus_text(name)).value());
  for (auto _ : state) {
    auto stats = compute_stats(doc);
    benchmark::DoNotOptimize(stats);
  }
}
BENCHMARK_CAPTURE(BM_StatsWalkCorpus, twitter, "twitter.json")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StatsWalkCorpus, citm_catalog, "citm_catalog.json")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StatsWalkCorpus, canada, "canada.json")->Unit(benchmark::kMicrosecond);

}  // namespace
