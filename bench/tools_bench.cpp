// Structural diff of two 50 MB documents that differ in 1% of their leaves,
// and validation of a 50 MB document against a schema with `pattern` and
// `required`, written plainly and through `$ref` and `allOf`. Throughput is reported per byte of one document (aim: at least
// 50 MB/s each). Parsing is outside the timed part.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "core/document/parse.h"
#include "core/tools/diff/diff.h"
#include "core/tools/schema/validate.h"

namespace {

constexpr std::size_t kTargetBytes = 50u << 20;

// Records of eight leaves each; with `changed` about 1% of the leaves differ.
std::string records(bool changed) {
  std::string out = "[";
  out.reserve(kTargetBytes + 4096);
  for (std::size_t i = 0; out.size() < kTargetBytes; ++i) {
    if (i) out += ',';
    const bool touch = changed && i % 12 == 0;  // eight leaves a record: about 1% change
    std::string n = std::to_string(i);
    out += "{\"id\":" + n + ",\"name\":\"user_" + n + "\",\"email\":\"user" + n + "@example.com\",";
    out += "\"score\":" + std::string(touch ? "1.5" : "2.25") + ",\"active\":true,\"tags\":[\"a\",\"b\"]}";
  }
  out += ']';
  return out;
}

quillon::Document parse_records(bool changed, std::size_t& size) {
  std::string text = records(changed);
  size = text.size();
  return std::move(quillon::parse_json(text).value());
}

const quillon::Document& parsed(bool changed, std::size_t* bytes = nullptr) {
  static std::size_t sizes[2];
  static const quillon::Document docs[2] = {parse_records(false, sizes[0]), parse_records(true, sizes[1])};
  if (bytes) *bytes = sizes[changed ? 1 : 0];
  return docs[changed ? 1 : 0];
}

void BM_Diff50MB(benchmark::State& state) {
  std::size_t bytes = 0;
  const quillon::Document& left = parsed(false, &bytes);
  const quillon::Document& right = parsed(true);
  std::size_t entries = 0;
  for (auto _ : state) {
    auto diff = quillon::diff_values(left, right);
    entries = diff.size();
    benchmark::DoNotOptimize(diff.data());
  }
  state.counters["entries"] = static_cast<double>(entries);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_Diff50MB)->Unit(benchmark::kMillisecond);

// Validates the unchanged records against `schema_text` on every iteration.
void validate_records(benchmark::State& state, std::string_view schema_text) {
  std::size_t bytes = 0;
  const quillon::Document& data = parsed(false, &bytes);
  auto schema = quillon::parse_json(schema_text);
  std::size_t errors = 0;
  for (auto _ : state) {
    auto found = quillon::validate_value(data, schema.value());
    errors = found.size();
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["errors"] = static_cast<double>(errors);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_Validate50MB(benchmark::State& state) {
  validate_records(
      state,
      R"({"type":"array","items":{"type":"object","required":["id","name","email"],)"
      R"("properties":{"id":{"type":"integer","minimum":0},"name":{"type":"string","pattern":"^user_\\d+$"},)"
      R"("email":{"type":"string","pattern":"^[^@\\s]+@[^@\\s]+\\.[a-z]+$"},"score":{"type":"number"},)"
      R"("tags":{"type":"array","items":{"type":"string"}}}}})");
}
BENCHMARK(BM_Validate50MB)->Unit(benchmark::kMillisecond);

// The same checks as real schemas write them: records through a $ref to
// definitions, assembled with allOf.
void BM_Validate50MBRefAllOf(benchmark::State& state) {
  validate_records(
      state,
      R"({"type":"array","items":{"$ref":"#/definitions/user"},"definitions":{)"
      R"("named":{"required":["id","name"],"properties":{"id":{"type":"integer","minimum":0},)"
      R"("name":{"type":"string","pattern":"^user_\\d+$"}}},)"
      R"("user":{"type":"object","allOf":[{"$ref":"#/definitions/named"},{"required":["email"],)"
      R"("properties":{"email":{"type":"string","pattern":"^[^@\\s]+@[^@\\s]+\\.[a-z]+$"},)"
      R"("score":{"type":"number"},"tags":{"type":"array","items":{"type":"string"}}}}]}}})");
}
BENCHMARK(BM_Validate50MBRefAllOf)->Unit(benchmark::kMillisecond);

}  // namespace
