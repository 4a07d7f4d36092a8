// The galaxy graph on the generated document of about 100 MB that bench/compare.sh
// builds (twitter, citm_catalog and canada from the corpus, repeated inside one
// array), at the first depth of 5 and at the deepest of 10, capped at 5,000 nodes
// as the page asks for it (aim: 100 ms).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "core/document/parse.h"
#include "core/views/galaxy/galaxy_model.h"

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

void BM_GalaxyGraph100MB(benchmark::State& state) {
  const Document& doc = big_document();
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
