#pragma once
// The stats view's figures for one Document, from one walk over it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/document/document.h"

namespace quillon {

// The kinds the distribution tells apart (true and false are both "boolean").
enum class StatsType : std::uint8_t { Object, Array, String, Number, Boolean, Null };
inline constexpr std::size_t kStatsTypeCount = 6;

struct JsonStats {
  std::uint64_t total_keys = 0;    // members of all objects together
  std::uint64_t total_values = 0;  // every member, element and the root, containers included
  std::uint32_t max_depth = 0;     // the root is level 0
  std::uint64_t array_count = 0;
  std::uint64_t object_count = 0;
  std::uint64_t string_count = 0;
  std::uint64_t number_count = 0;
  std::uint64_t boolean_count = 0;
  std::uint64_t null_count = 0;
  std::uint64_t string_length = 0;  // of string values (not keys), in UTF-16 code units

  // The types met, in the order a depth-first walk (members in held order,
  // elements in index order) first meets them.
  std::array<StatsType, kStatsTypeCount> type_order{};
  std::size_t types_met = 0;
  std::uint64_t count_of(StatsType type) const;
};

// A root of null, false, 0 or the empty string: the view shows no figures.
bool counts_as_empty(const Document& doc);

// The figures, or nothing for a document without a value or with an empty root.
// Iterative: a million nested arrays cost heap, not stack.
std::optional<JsonStats> compute_stats(const Document& doc);

// "object", "array", "string", "number", "boolean", "null".
const char* stats_type_name(StatsType type);

// max_depth / total_values with exactly two decimals, an exact half rounded up
// ("0" when there are no values).
std::string average_depth_text(const JsonStats& stats);

enum class Complexity : std::uint8_t { Low, Medium, High };
// High past depth 5, Medium past depth 2, else Low.
Complexity structure_complexity(const JsonStats& stats);

}  // namespace quillon
