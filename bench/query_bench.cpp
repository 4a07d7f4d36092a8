// Query throughput. JSONPath $..* over citm_catalog.json and over a document
// of QUILLON_BENCH_MB megabytes (100 by default) built from the corpus: the
// evaluation alone, and the panel's indented output for citm; MB/s are of the
// JSON input. jq through libjq on citm with the panel's output form. The
// side-by-side run against the jq program is bench/jq_compare.sh. The jq
// filters on the big document, in this process and through the worker process
// the window uses (quillon-cli jq-worker, beside this program's build folder):
// wall time, since the work is in the worker.
#include <benchmark/benchmark.h>

#include <climits>
#include <cstdlib>
#include <unistd.h>
#include <string>

#include "bench/generated_document.h"
#include "core/document/parse.h"
#include "core/query/jq_run.h"
#include "core/query/jq_worker_client.h"
#include "core/query/jsonpath.h"

namespace {

const std::string& citm() {
  // Read once; empty when the corpus file is missing, which each citm benchmark checks.
  static const std::string text = quillon::bench::corpus_text("citm_catalog.json");
  return text;
}

const std::string& big_text() {
  // Uses the header's target_bytes, so the default here is 100 MB, unlike the 20 MB default in
  // convert_bench and parse_bench.
  static const std::string text = quillon::bench::corpus_mix(quillon::bench::target_bytes());
  return text;
}

quillon::JsonPathLimits unlimited() {
  // Every limit is raised to its type's maximum so the evaluation is not cut short by a limit and
  // the match count covers the whole document.
  quillon::JsonPathLimits limits;
  limits.max_matches = SIZE_MAX;
  limits.max_output_bytes = SIZE_MAX;
  limits.max_steps = UINT64_MAX;
  return limits;
}

void evaluate_all_nodes(benchmark::State& state, const std::string& text) {
  if (text.empty()) {
    state.SkipWithError("corpus not found");
    return;
  }
  // Both the document and the path are parsed before the loop, so only evaluation is timed;
  // value() is then taken on both results.
  auto doc = quillon::parse_json(text);
  auto path = quillon::parse_jsonpath("$..*");
  std::size_t matches = 0;
  for (auto _ : state) {
    auto result = quillon::evaluate_jsonpath(path.value(), doc.value(), unlimited());
    // Keeps the last count for the matches counter; $..* selects every descendant of the root.
    matches = result.value().size();
    benchmark::DoNotOptimize(matches);
  }
  state.counters["matches"] = static_cast<double>(matches);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_JsonPathAllNodesCitm(benchmark::State& state) { evaluate_all_nodes(state, citm()); }
void BM_JsonPathAllNodesBig(benchmark::State& state) { evaluate_all_nodes(state, big_text()); }

void BM_JsonPathOutputCitm(benchmark::State& state) {
  if (citm().empty()) return state.SkipWithError("corpus not found");
  auto doc = quillon::parse_json(citm());
  std::size_t bytes = 0;
  for (auto _ : state) {
    // The query is given as text here, so parsing the path and writing the output are both inside
    // the timed part.
    auto out = quillon::jsonpath_output("$..*", doc.value(), unlimited());
    // A failed query reports 0 output bytes rather than stopping the benchmark.
    bytes = out.ok() ? out.value().size() : 0;
  }
  state.counters["output_MB"] = static_cast<double>(bytes) / 1e6;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * citm().size()));
}

void BM_JsonPathFilterBig(benchmark::State& state) {
  if (big_text().empty()) return state.SkipWithError("corpus not found");
  auto doc = quillon::parse_json(big_text());
  auto path = quillon::parse_jsonpath("$..[?(@.id > 1000 && @.lang == 'en')]");
  for (auto _ : state) benchmark::DoNotOptimize(quillon::evaluate_jsonpath(path.value(), doc.value(), unlimited()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * big_text().size()));
}

void BM_JqCitm(benchmark::State& state) {
  if (citm().empty()) return state.SkipWithError("corpus not found");
  // run_jq receives the raw text, so reading the JSON is timed along with the filter.
  for (auto _ : state) benchmark::DoNotOptimize(quillon::run_jq(citm(), ".performances[] | select(.id > 0)"));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * citm().size()));
}

// Selected by the benchmark argument: Arg(0) is the identity filter, Arg(1) keeps the top-level
// elements that are objects.
constexpr const char* kBigFilters[] = {".", ".[] | select(type == \"object\")"};

void BM_JqBig(benchmark::State& state) {
  if (big_text().empty()) return state.SkipWithError("corpus not found");
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto out = quillon::run_jq(big_text(), kBigFilters[state.range(0)]);
    bytes = out.ok() ? out.value().size() : 0;
  }
  state.counters["output_MB"] = static_cast<double>(bytes) / 1e6;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * big_text().size()));
}

std::string worker_program() {
  char self[PATH_MAX] = {};
  // The buffer starts zeroed and readlink may fill at most PATH_MAX - 1 bytes, so the path stays
  // terminated; on failure the bare program name is returned instead.
  if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return "quillon-cli";
  std::string dir(self);
  // Goes from this program's folder to the sibling cli folder: /b/bench/query_bench becomes
  // /b/bench/../cli/quillon-cli.
  return dir.substr(0, dir.rfind('/')) + "/../cli/quillon-cli";
}

void BM_JqWorkerBig(benchmark::State& state) {
  if (big_text().empty()) return state.SkipWithError("corpus not found");
  quillon::JqWorkerClient client(worker_program(), {"jq-worker"});
  // The worker is started once before timing; when it cannot start, the benchmark is skipped.
  if (!client.start().ok()) return state.SkipWithError("no jq worker beside this program");
  std::uint64_t id = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    // Each request carries a fresh id, counting up from 1.
    auto answer = client.run(++id, big_text(), kBigFilters[state.range(0)]);
    bytes = answer.result ? answer.result->size() : 0;
  }
  state.counters["output_MB"] = static_cast<double>(bytes) / 1e6;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * big_text().size()));
}

BENCHMARK(BM_JsonPathAllNodesCitm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonPathOutputCitm)->Unit(benchmark::kMillisecond);
// Fixed iteration counts hold the big-document runs to three or one pass instead of letting the
// library choose; UseRealTime counts the time spent waiting on the worker process.
BENCHMARK(BM_JsonPathAllNodesBig)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_JsonPathFilterBig)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_JqCitm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JqBig)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_JqWorkerBig)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
