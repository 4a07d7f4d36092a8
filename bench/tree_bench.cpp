// The tree view's calls on a generated document of about 100 MB: an object
// whose "items" array holds 250,000 records. Measured through the call table,
// answers included: opening a tree, a 60-row window, opening and closing the
// 250,000-element array, expand all / collapse all, and whole-document
// searches (one that matches nothing, one rare, one that matches every record).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/generated_document.h"
#include "core/api/call_table.h"
#include "core/api/document_store.h"
#include "core/document/parse.h"

namespace {

using namespace quillon;

// The record count. generated_text writes this many records, and the meta member repeats it.
constexpr int kItems = 250'000;

// Builds the text as a meta object followed by the items array. The loop adds the separating comma
// and each record's closing brace around append_record_members, so one extra member can be slipped
// in before the brace.
std::string generated_text() {
  std::string out = "{\"meta\":{\"source\":\"bench\",\"count\":" + std::to_string(kItems) + "},\"items\":[";
  // Reserves about 105 MB up front so the roughly 100 MB text grows without repeated reallocation.
  out.reserve(105'000'000);
  for (int i = 0; i < kItems; ++i) {
    if (i) out += ',';
    bench::append_record_members(out, i);
    // With 250,000 records this extra member lands in record 249,993, seven from the end.
    if (i == kItems - 7) out += ",\"needle\":\"found me\"";
    out += '}';
  }
  return out + "]}";
}

// Parses the generated text once through the call table and keeps what every benchmark needs: the
// store, the document id as decimal text, the text size and the node count.
struct Fixture {
  DocumentStore store;
  std::string document_id;
  std::size_t bytes = 0;
  std::size_t nodes = 0;

  Fixture() {
    std::string text = generated_text();
    bytes = text.size();
    // The args are empty and the text is the body. The answer's documentId comes back as a JSON
    // number and is kept as text so it can be spliced into later argument JSON.
    CallOutput parsed = call("parse_document", "", text, store);
    auto answer = parse_json(parsed.json);
    const Document& a = answer.value();
    document_id = std::to_string(static_cast<long long>(a.number(*a.find(0, "documentId"))));
    nodes = store.get(std::stoull(document_id)).document->node_count();
  }

  // Opens a tree with performanceMode as a JSON boolean and returns its treeId as decimal text.
  // Each caller closes the tree again.
  std::string open(bool performance) {
    CallOutput out = call("tree_open", "{\"documentId\":" + document_id +
                                           ",\"performanceMode\":" + (performance ? "true" : "false") + "}",
                          "", store);
    auto answer = parse_json(out.json);
    const Document& a = answer.value();
    return std::to_string(static_cast<long long>(a.number(*a.find(0, "treeId"))));
  }
  // Produces {"treeId":T} or {"treeId":T,more}. `more` must already be JSON members, for example
  // "\"node\":12".
  CallOutput tree_call(const std::string& name, const std::string& tree, const std::string& more = "") {
    return call(name, "{\"treeId\":" + tree + (more.empty() ? "" : "," + more) + "}", "", store);
  }
  void close(const std::string& tree) { tree_call("tree_close", tree); }
};

// A function-local static builds and parses the text on first use, which happens before any timed
// loop, and every benchmark shares it.
Fixture& fixture() {
  static Fixture f;
  return f;
}

void describe(benchmark::State& state) {
  state.counters["doc_MB"] = static_cast<double>(fixture().bytes) / 1e6;
  state.counters["nodes"] = static_cast<double>(fixture().nodes);
}

// The node id of $.items, as the page would learn it from a row.
std::string items_node(const std::string& tree) {
  // Asks the tree for the node at $.items by path; the answer's node number is returned as decimal
  // text.
  CallOutput out = fixture().tree_call("tree_locate", tree, "\"path\":\"$.items\"");
  auto answer = parse_json(out.json);
  const Document& a = answer.value();
  return std::to_string(static_cast<long long>(a.number(*a.find(0, "node"))));
}

void BM_TreeOpen(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    std::string tree = f.open(state.range(0) != 0);
    // The close is paused so only the open is timed. Closing each tree keeps trees from piling up
    // in the store across iterations.
    state.PauseTiming();
    f.close(tree);
    state.ResumeTiming();
  }
  describe(state);
}
BENCHMARK(BM_TreeOpen)->Arg(0)->Arg(1)->ArgName("performance")->Unit(benchmark::kMillisecond);

void BM_TreeRowsWindow(benchmark::State& state) {
  Fixture& f = fixture();
  std::string tree = f.open(false);
  std::string items = items_node(tree);
  // This setup runs outside the timed loop: it opens the items array and then expands all, so the
  // window at row 5000 lies inside expanded records.
  f.tree_call("tree_toggle", tree, "\"node\":" + items + ",\"expand\":true");
  f.tree_call("tree_expand_all", tree);
  std::size_t bytes = 0;
  for (auto _ : state) {
    // Each iteration asks for the same 60 rows from row 5000. answer_bytes keeps the size of the
    // last answer.
    CallOutput out = f.tree_call("tree_rows", tree, "\"from\":5000,\"count\":60");
    bytes = out.json.size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["answer_bytes"] = static_cast<double>(bytes);
  f.close(tree);
  describe(state);
}
BENCHMARK(BM_TreeRowsWindow)->Unit(benchmark::kMicrosecond);

void BM_TreeToggleLargeArray(benchmark::State& state) {
  Fixture& f = fixture();
  std::string tree = f.open(state.range(0) != 0);
  std::string items = items_node(tree);
  for (auto _ : state) {
    // Each iteration opens and then closes the array, leaving the tree as it started, so every
    // iteration does the same work.
    f.tree_call("tree_toggle", tree, "\"node\":" + items + ",\"expand\":true");
    f.tree_call("tree_toggle", tree, "\"node\":" + items + ",\"expand\":false");
  }
  state.SetLabel("open + close of 250,000 elements");
  f.close(tree);
  describe(state);
}
BENCHMARK(BM_TreeToggleLargeArray)->Arg(0)->Arg(1)->ArgName("performance")->Unit(benchmark::kMillisecond);

// Expand all walks every container down to the depth cap; collapse all
// clears the set. Both rebuild the rows.
void BM_TreeExpandCollapseAll(benchmark::State& state) {
  Fixture& f = fixture();
  std::string tree = f.open(state.range(0) != 0);
  for (auto _ : state) {
    f.tree_call("tree_expand_all", tree);
    f.tree_call("tree_collapse_all", tree);
  }
  f.close(tree);
  describe(state);
}
BENCHMARK(BM_TreeExpandCollapseAll)->Arg(0)->Arg(1)->ArgName("performance")->Unit(benchmark::kMillisecond);

void BM_TreeSearch(benchmark::State& state) {
  const char* queries[] = {"zz-no-such-text", "needle", "springfield"};
  const std::string query = queries[state.range(0)];
  Fixture& f = fixture();
  std::size_t rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::string tree = f.open(false);  // a fresh expanded set each time
    state.ResumeTiming();
    // Only this call is timed. The query is spliced into the JSON unescaped, so the queries here
    // contain no quotes or backslashes.
    CallOutput out = f.tree_call("tree_set_query", tree, "\"query\":\"" + query + "\"");
    rows = out.json.size();
    state.PauseTiming();
    f.close(tree);
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(rows);
  state.SetLabel(query);
  // Counts the whole document text once per search, so the rate reads as document bytes searched
  // per second.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture().bytes));
  describe(state);
}
// The argument indexes queries: 0 matches nothing, 1 is "needle", 2 is "springfield".
BENCHMARK(BM_TreeSearch)->DenseRange(0, 2)->ArgName("query")->Unit(benchmark::kMillisecond);

}  // namespace
