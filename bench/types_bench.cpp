// Type generation on the 100 MB generated document (the corpus files twitter,
// citm_catalog and canada repeated in one array, as the window benchmark builds it)
// and on citm_catalog alone: the generate_types call's whole work (parse, then
// generate) and the generation alone on a parsed document.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/convert/types/types.h"
#include "core/document/parse.h"

namespace {

std::string read_corpus(const char* name) {
  std::ifstream in(std::string(QUILLON_CORPUS_DIR) + "/bench/" + name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

const std::string& big_text() {
  static const std::string text = [] {
    const std::string parts[] = {read_corpus("twitter.json"), read_corpus("citm_catalog.json"), read_corpus("canada.json")};
    std::string out = "[";
    out.reserve(101'000'000);
    for (bool first = true; out.size() < 100'000'000;) {
      for (const auto& part : parts) {
        if (!first) out += ",\n";
        first = false;
        out += part;
      }
    }
    out += ']';
    return out;
  }();
  return text;
}

const std::string& citm_text() {
  static const std::string text = read_corpus("citm_catalog.json");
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
