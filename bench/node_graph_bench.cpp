// The node graph's model on the generated document of about 100 MB that
// bench/compare.sh builds (twitter, citm_catalog and canada from the corpus,
// repeated inside one array): the full card count alone, and the whole build
// (count and the 250 capped cards) as the page's open asks for it (aim: 150 ms).
// Also a sparse record array, where counting through the key union of every
// row would be quadratic.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/generated_document.h"
#include "core/document/parse.h"
#include "core/views/node_graph/node_graph_model.h"

namespace {

using namespace quillon;

using bench::corpus_text;
using bench::generated_document;

// 100,000 records, each with 10 of 1,000 distinct keys and a nested value.
const Document& sparse_records() {
  static const Document doc = [] {
    std::string text = "[";
    for (int r = 0; r < 100'000; ++r) {
      text += r ? ",{" : "{";
      for (int k = 0; k < 10; ++k)
        text += (k ? ",\"key" : "\"key") + std::to_string((r * 7 + k * 101) % 1000) + "\":" + (k == 0 ? "[1]" : "2");
      text += '}';
    }
    text += ']';
    return std::move(parse_json(text).value());
  }();
  return doc;
}

void BM_NodeGraphCount100MB(benchmark::State& state) {
  const Document& doc = generated_document();
  std::uint64_t cards = 0;
  for (auto _ : state) benchmark::DoNotOptimize(cards = count_graph_cards(doc));
  state.counters["cards"] = static_cast<double>(cards);
  state.counters["nodes"] = static_cast<double>(doc.node_count());
}
BENCHMARK(BM_NodeGraphCount100MB)->Unit(benchmark::kMillisecond);

void BM_NodeGraphBuild100MB(benchmark::State& state) {
  const Document& doc = generated_document();
  std::size_t cards = 0;
  for (auto _ : state) {
    NodeGraph graph = build_node_graph(doc);
    cards = graph.cards.size();
    benchmark::DoNotOptimize(graph.cards.data());
  }
  state.counters["shown"] = static_cast<double>(cards);
}
BENCHMARK(BM_NodeGraphBuild100MB)->Unit(benchmark::kMillisecond);

void BM_NodeGraphBuildSparseRecords(benchmark::State& state) {
  const Document& doc = sparse_records();
  std::uint64_t total = 0;
  for (auto _ : state) {
    NodeGraph graph = build_node_graph(doc);
    total = graph.total_cards;
    benchmark::DoNotOptimize(graph.cards.data());
  }
  state.counters["cards"] = static_cast<double>(total);
}
BENCHMARK(BM_NodeGraphBuildSparseRecords)->Unit(benchmark::kMillisecond);

}  // namespace
