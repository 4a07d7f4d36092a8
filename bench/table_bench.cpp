// The table view's model on big generated documents: a root array of 250,000
// records (about 100 MB, the tree benchmark's shape) and a grid of 1,000
// columns. Opening (the form and the key union), a 60-row window at the
// start and at the end, a window of the strip past the first 50 columns.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/generated_document.h"
#include "core/document/parse.h"
#include "core/views/table/table_model.h"

namespace {

using namespace quillon;

constexpr int kRecords = 250'000;

std::shared_ptr<const Document> records() {
  static const auto doc = [] {
    std::string out = "[";
    out.reserve(105'000'000);
    for (int i = 0; i < kRecords; ++i) {
      if (i) out += ',';
      bench::append_record_members(out, i);
      out += '}';
    }
    out += ']';
    return std::make_shared<const Document>(std::move(parse_json(out).value()));
  }();
  return doc;
}

std::shared_ptr<const Document> wide_grid() {
  static const auto doc = [] {
    std::string out = "[";
    for (int r = 0; r < 2'000; ++r) {
      out += r ? ",{" : "{";
      for (int c = 0; c < 1'000; ++c) out += (c ? ",\"col" : "\"col") + std::to_string(c) + "\":" + std::to_string(r * c);
      out += '}';
    }
    out += ']';
    return std::make_shared<const Document>(std::move(parse_json(out).value()));
  }();
  return doc;
}

void BM_TableOpenRecords(benchmark::State& state) {
  auto doc = records();
  for (auto _ : state) {
    TableModel model(doc);
    std::uint32_t columns = 0, rows = 0;
    benchmark::DoNotOptimize(model.root_is_grid(columns, rows));
    benchmark::DoNotOptimize(model.shape(0, "$", 0));
  }
}
BENCHMARK(BM_TableOpenRecords)->Unit(benchmark::kMillisecond);

void BM_TableWindow(benchmark::State& state) {
  TableModel model(records());
  model.shape(0, "$", 0);
  const auto from = static_cast<std::uint32_t>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(model.rows(0, "$", 0, from, 60, 0, 50));
}
BENCHMARK(BM_TableWindow)->Arg(0)->Arg(kRecords - 60)->Unit(benchmark::kMicrosecond);

void BM_TableWideGridStrip(benchmark::State& state) {
  TableModel model(wide_grid());
  model.shape(0, "$", 0);
  for (auto _ : state) benchmark::DoNotOptimize(model.rows(0, "$", 0, 1'000, 60, 500, 12));
}
BENCHMARK(BM_TableWideGridStrip)->Unit(benchmark::kMicrosecond);

}  // namespace
