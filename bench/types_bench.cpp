// Type generation on the 100 MB generated document (the corpus files twitter,
// citm_catalog and canada repeated in one array, as the window benchmark builds it)
// and on citm_catalog alone: the generate_types call's whole work (parse, then
// generate) and the generation alone on a parsed document.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/generated_document.h"
#include "core/convert/types/types.h"
#include "core/document/parse.h"

namespace {

using quillon::bench::corpus_text;

const std::string& big_text() { return quillon::bench::generated_text(); }

const std::string& citm_text() {
  static const std::string text = corpus_text("citm_catalog.json");
  return text;
}

void run_from_text(benchmark::State& state, const std::string& text, const char* language) {
  auto lang = *quillon::find_type_language(language);
  for (auto _ : state) {
    auto out = quillon::generate_types_from_text(text, lang, "Root");
    benchmark::DoNotOptimize(out.value().data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_TypesFromText100MB(benchmark::State& state, const char* language) { run_from_text(state, big_text(), language); }
void BM_TypesFromTextCitm(benchmark::State& state, const char* language) { run_from_text(state, citm_text(), language); }

void BM_TypesGenerationOnly100MB(benchmark::State& state) {
  static const quillon::Document doc = std::move(quillon::parse_json(big_text()).value());
  auto lang = *quillon::find_type_language("typescript");
  for (auto _ : state) {
    auto out = quillon::generate_types(doc, doc.root(), lang, "Root");
    benchmark::DoNotOptimize(out.value().data());
  }
}

}  // namespace

BENCHMARK_CAPTURE(BM_TypesFromText100MB, typescript, "typescript")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TypesFromText100MB, go, "go")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TypesFromTextCitm, typescript, "typescript")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TypesFromTextCitm, swift, "swift")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypesGenerationOnly100MB)->Unit(benchmark::kMillisecond);
