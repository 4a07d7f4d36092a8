// Conversion throughput: import of CSV, YAML and XML, and each export writer,
// on documents built from the benchmark corpus (QUILLON_BENCH_MB megabytes,
// 20 by default; set 100 for the full-size runs). Writers are timed on the
// parsed Document; MB/s are of the JSON input. Also reports the Document's size
// relative to the input and the process's peak resident memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <string>

#include "bench/generated_document.h"
#include "core/convert/csv_import.h"
#include "core/convert/export.h"
#include "core/convert/xml_import.h"
#include "core/convert/yaml_import.h"
#include "core/document/parse.h"

namespace {

// Megabytes are decimal: QUILLON_BENCH_MB=5 gives 5,000,000 bytes, unset gives 20,000,000, and
// text that atoi cannot read gives 0.
std::size_t target_bytes() {
  const char* mb = std::getenv("QUILLON_BENCH_MB");
  return static_cast<std::size_t>(mb ? std::atoi(mb) : 20) * 1'000'000;
}

// Built on first call and shared by every benchmark in this program; corpus_mix leaves it empty
// when the corpus is missing.
const std::string& json_text() {
  static const std::string text = quillon::bench::corpus_mix(target_bytes());
  return text;
}

// Parsed once; when parsing fails the static holds a default Document, and each benchmark that
// uses it checks has_value() and skips with "corpus not found" instead of timing.
const quillon::Document& json_document() {
  static const quillon::Document doc = [] {
    auto parsed = quillon::parse_json(json_text());
    return parsed.ok() ? std::move(parsed.value()) : quillon::Document();
  }();
  return doc;
}

const std::string& csv_text() {
  static const std::string text = [] {
    std::string out = "id,name,city,amount,note,flag,date,comment\n";
    // The size check runs only between rows, so the text ends one whole row past the target. Each
    // row carries a quoted comma, doubled quotes and a quoted line break; row 3 gives amount
    // 3*7%1000 = 21, written 21.25.
    for (std::size_t row = 0; out.size() < target_bytes(); ++row) {
      out += std::to_string(row) + ",\"Smith, J\",Berlin," + std::to_string(row * 7 % 1000) +
             ".25,\"said \"\"hi\"\"\",true,2026-03-01,\"two\nlines\"\n";
    }
    return out;
  }();
  return text;
}

void report(benchmark::State& state, std::size_t input_bytes) {
  // Throughput counts input_bytes per iteration, so MB/s are of the text handed in, not of what
  // was produced.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input_bytes));
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // ru_maxrss is in kilobytes on Linux, so dividing by 1024 gives megabytes; it is the peak of the
  // whole process, including every benchmark run before this one.
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  state.counters["input_MB"] = static_cast<double>(input_bytes) / 1e6;
}

void BM_Export(benchmark::State& state, quillon::ExportFormat format) {
  const auto& doc = json_document();
  if (!doc.has_value()) {
    state.SkipWithError("corpus not found");
    return;
  }
  // Keeps the size of the last iteration's output for the output_MB counter.
  std::size_t out_bytes = 0;
  for (auto _ : state) {
    std::string text;
    switch (format) {
      case quillon::ExportFormat::Json: text = quillon::write_json_export(doc); break;
      case quillon::ExportFormat::Xml: text = quillon::write_xml_export(doc); break;
      // The CSV and SQL writers return a result that is unwrapped with value(); the other writers
      // return the text directly.
      case quillon::ExportFormat::Csv: text = quillon::write_csv_export(doc).value(); break;
      case quillon::ExportFormat::Yaml: text = quillon::write_yaml_export(doc); break;
      case quillon::ExportFormat::Sql: text = quillon::write_sql_export(doc).value(); break;
      case quillon::ExportFormat::Toml: text = quillon::write_toml_export(doc); break;
      case quillon::ExportFormat::Toon: text = quillon::write_toon_export(doc); break;
    }
    out_bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  // Reports against the JSON text's size, since the Document being written was parsed from it.
  report(state, json_text().size());
  state.counters["output_MB"] = static_cast<double>(out_bytes) / 1e6;
}

void BM_ImportCsv(benchmark::State& state) {
  for (auto _ : state) {
    quillon::Document doc = quillon::import_csv(csv_text());
    // Memory of the parsed Document per CSV byte, overwritten each iteration so the last one is
    // reported.
    state.counters["document_per_input"] = static_cast<double>(doc.memory_bytes()) / csv_text().size();
  }
  report(state, csv_text().size());
}

void BM_ImportYaml(benchmark::State& state) {
  const auto& doc = json_document();
  if (!doc.has_value()) {
    state.SkipWithError("corpus not found");
    return;
  }
  // Static, so the exporter produces the YAML once and later runs reuse it; the import reads text
  // made by this program's own writer, and MB/s below are of that YAML.
  static const std::string yaml = quillon::write_yaml_export(doc);
  for (auto _ : state) {
    auto imported = quillon::import_yaml(yaml);
    if (!imported.ok()) state.SkipWithError(imported.error().message.c_str());
  }
  report(state, yaml.size());
}

void BM_ImportXml(benchmark::State& state) {
  const auto& doc = json_document();
  if (!doc.has_value()) {
    state.SkipWithError("corpus not found");
    return;
  }
  static const std::string xml = quillon::write_xml_export(doc);
  for (auto _ : state) benchmark::DoNotOptimize(quillon::import_xml(xml));
  report(state, xml.size());
}

}  // namespace

// Each capture registers BM_Export once more with the format as its extra argument and the name as
// its suffix, for example BM_Export/json.
BENCHMARK_CAPTURE(BM_Export, json, quillon::ExportFormat::Json)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, xml, quillon::ExportFormat::Xml)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, csv, quillon::ExportFormat::Csv)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, yaml, quillon::ExportFormat::Yaml)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, sql, quillon::ExportFormat::Sql)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, toml, quillon::ExportFormat::Toml)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, toon, quillon::ExportFormat::Toon)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportYaml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportXml)->Unit(benchmark::kMillisecond);
