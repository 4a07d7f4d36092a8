/*
 * Test helpers that send tree calls to a DocumentStore through call() and read their JSON answers.
 * TreeFixture parses a document, opens a tree on it and keeps the tree id in tree. Every later
 * helper puts that id in its arguments, so open must run first. An Answer wraps the parsed reply
 * with a current node. When a field is missing or a call fails, its readers record a failed
 * expectation instead of crashing.
 */
#pragma once
// Drives the tree calls as the page does and reads their answers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/api/call_table.h"
#include "core/api/document_store.h"
#include "core/document/parse.h"
#include "core/document/write.h"

namespace quillon::tree_test {

// A parsed call answer with field readers.
struct Answer {
  // doc is the parsed reply, and at is the node the readers look in, which is the top object by
  // default.
  Document doc;
  NodeId at = 0;

  const Document& d() const { return doc; }
  // A missing field fails the test and falls back to at itself, so the reader that follows still
  // returns something.
  NodeId field(std::string_view name) const {
    auto n = doc.find(at, name);
    EXPECT_TRUE(n.has_value()) << "missing " << name << " in " << write_json(doc, at, Layout::Compact);
    return n.value_or(at);
  }
  double num(std::string_view name) const { return doc.number(field(name)); }
  // Only a JSON true counts; false or any other kind reads as false.
  bool flag(std::string_view name) const { return doc.kind(field(name)) == Kind::True; }
  std::string str(std::string_view name) const { return std::string(doc.string(field(name))); }
  std::size_t size(std::string_view name) const { return doc.size(field(name)); }
  // Points a new Answer at element i of the list field, which is used to read one row of rows.
  Answer item(std::string_view list, std::uint32_t i) const {
    Answer a;
    a.doc = doc;
    a.at = doc.child(field(list), i);
    return a;
  }
};

inline Answer answer_of(const CallOutput& out) {
  EXPECT_TRUE(out.ok) << out.error;
  // A failed call parses {} instead of its output, leaving an empty answer whose reads then fail.
  auto parsed = parse_json(out.ok ? out.json : "{}");
  EXPECT_TRUE(parsed.ok()) << out.json;
  Answer a;
  if (parsed.ok()) a.doc = std::move(parsed.value());
  return a;
}

class TreeFixture : public ::testing::Test {
 protected:
  DocumentStore store;

  double add_document(std::string_view json) {
    CallOutput out = call("parse_document", "", json, store);
    EXPECT_TRUE(out.ok) << out.error;
    return answer_of(out).num("documentId");
  }

  // Opens a tree over `json`; answers the tree_open answer.
  Answer open(std::string_view json, bool performance = false, std::string extra = "") {
    double doc = add_document(json);
    std::string args = "{\"documentId\":" + std::to_string(static_cast<long long>(doc)) +
                       ",\"performanceMode\":" + (performance ? "true" : "false") + extra + "}";
    Answer a = answer_of(call("tree_open", args, "", store));
    tree = static_cast<long long>(a.num("treeId"));
    return a;
  }

  Answer tree_call(const std::string& name, const std::string& more = "") {
    std::string args = "{\"treeId\":" + std::to_string(tree) + (more.empty() ? "" : "," + more) + "}";
    return answer_of(call(name, args, "", store));
  }

  // The large default count reads every shown row, because a window past the end is cut.
  Answer rows(std::size_t from = 0, std::size_t count = 100000) {
    return tree_call("tree_rows", "\"from\":" + std::to_string(from) + ",\"count\":" + std::to_string(count));
  }

  // The shown rows as "path" strings, in order.
  std::vector<std::string> paths() {
    Answer a = rows();
    std::vector<std::string> out;
    for (std::uint32_t i = 0; i < a.size("rows"); ++i) out.push_back(a.item("rows", i).str("path"));
    return out;
  }

  long long node_at(const std::string& path) {
    return static_cast<long long>(tree_call("tree_locate", "\"path\":" + json_string(path)).num("node"));
  }

  // An empty expand flips the node, while true or false is sent to force that state.
  Answer toggle(const std::string& path, const std::string& expand = "") {
    return tree_call("tree_toggle", "\"node\":" + std::to_string(node_at(path)) +
                                        (expand.empty() ? "" : ",\"expand\":" + expand));
  }

  long long tree = 0;
};

}  // namespace quillon::tree_test
