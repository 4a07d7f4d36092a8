#pragma once
// The document a test's JSON text parses to; a text that does not parse fails
// the test and gives an empty document, so the test goes on to report more.

#include <gtest/gtest.h>

#include <string_view>

#include "core/document/parse.h"

namespace quillon::test {

inline Document parsed(std::string_view json) {
  auto doc = parse_json(json);
  EXPECT_TRUE(doc.ok()) << json << ": " << (doc.ok() ? "" : doc.error().message);
  return doc.ok() ? std::move(doc.value()) : Document{};
}

}  // namespace quillon::test
