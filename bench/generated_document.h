#pragma once
// The generated document of about QUILLON_BENCH_MB megabytes (100 by default) that
// the bench scripts also build (bench/generated_document.sh): twitter, citm_catalog and canada from the corpus,
// repeated inside one array. Built and parsed once per benchmark program.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "core/document/parse.h"

namespace quillon::bench {

inline std::string corpus_text(const char* name) {
  std::ifstream in(std::string(QUILLON_CORPUS_DIR) + "/bench/" + name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline std::size_t target_bytes() {
  const char* mb = std::getenv("QUILLON_BENCH_MB");
  return static_cast<std::size_t>(mb ? std::atoi(mb) : 100) * 1'000'000;
}

inline const std::string& generated_text() {
  static const std::string text = [] {
    const std::string parts[] = {corpus_text("twitter.json"), corpus_text("citm_catalog.json"),
                                 corpus_text("canada.json")};
    std::string out = "[";
    out.reserve(target_bytes() + 2'000'000);
    bool first = true;
    while (out.size() < target_bytes()) {
      for (const std::string& part : parts) {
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

// twitter, citm_catalog and canada in turn inside one array, each passed
// through `transform` (when given) once, until the text reaches `target` bytes.
// Empty when the corpus is missing.
inline std::string corpus_mix(std::size_t target, std::string (*transform)(const std::string&) = nullptr) {
  std::string parts[] = {corpus_text("twitter.json"), corpus_text("citm_catalog.json"), corpus_text("canada.json")};
  if (parts[0].empty()) return std::string();
  if (transform)
    for (std::string& part : parts) part = transform(part);
  std::string doc = "[";
  for (int k = 0; doc.size() < target; k = (k + 1) % 3) {
    if (doc.size() > 1) doc += ",\n";
    doc += parts[k];
  }
  return doc + "]";
}

inline const Document& generated_document() {
  static const Document doc = std::move(parse_json(generated_text()).value());
  return doc;
}

// The members of the i-th record of the generated record arrays (a flat row with
// a nested address and a long note), without its closing brace, so that a caller
// can add a member of its own.
inline void append_record_members(std::string& out, int i) {
  std::string n = std::to_string(i);
  out += "{\"id\":" + n + ",\"name\":\"item " + n + "\",\"active\":" + (i % 3 ? "true" : "false") +
         ",\"score\":" + std::to_string(i % 1000) + ".25,\"tags\":[\"alpha\",\"beta\",\"gamma" + n +
         "\"],\"address\":{\"street\":\"" + n +
         " Main Street\",\"city\":\"Springfield\",\"zip\":\"12345\",\"geo\":{\"lat\":40.7128,\"lng\":-74.006}},"
         "\"notes\":\"Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt "
         "ut labore et dolore magna aliqua. Ut enim ad minim veniam, quis nostrud exercitation ullamco laboris "
         "nisi ut aliquip ex ea commodo consequat.\"";
}

}  // namespace quillon::bench
