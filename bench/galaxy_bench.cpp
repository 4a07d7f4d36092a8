// The galaxy graph on the generated document of about 100 MB that bench/compare.sh
// builds (twitter, citm_catalog and canada from the corpus, repeated inside one
// array), at the first depth of 5 and at the deepest of 10, capped at 5,000 nodes
// as the page asks for it (aim: 100 ms).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/generated_document.h"
#include "core/document/parse.h"
#include "core/views/galaxy/galaxy_model.h"

namespace {

using namespace quillon;

using bench::corpus_text;
using bench::generated_document;

void BM_GalaxyGraph100MB(benchmark::State& state) {
  const Document& doc = generated_document();
  GalaxyGraph graph;
  for (auto _ : state) {
    graph = build_galaxy_graph(doc, static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(graph.nodes.data());
  }
  state.counters["shown"] = static_cast<double>(graph.nodes.size());
  state.counters["total"] = static_cast<double>(graph.total_nodes);
}
BENCHMARK(BM_GalaxyGraph100MB)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
