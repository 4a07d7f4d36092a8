/*
 * Holds the ordered table of the 23 rewrites and runs a 1-based slice of it over a text. Each
 * entry pairs a function of the whole text with the note recorded when that function changed it.
 * plain and word adapt one-argument steps and replace_word calls to the common shape, which also
 * receives the notes vector. apply_rewrites feeds each step the output of the previous one, so
 * table order is repair order.
 */
#include "core/repair/text_rewrites.h"

#include <functional>

#include "core/repair/rewrite_steps.h"

namespace quillon {

namespace {

using namespace repair;

struct Rewrite {
  std::function<std::string(std::string_view, std::vector<std::string>&)> run;
  const char* note;  // added when the text changed; null when the rewrite adds its own
};

template <class F>
Rewrite plain(F f, const char* note) {
  return {[f](std::string_view t, std::vector<std::string>&) { return f(t); }, note};
}

Rewrite word(std::string_view w, std::string_view replacement, const char* note, bool minus = false) {
  return {[=](std::string_view t, std::vector<std::string>&) { return replace_word(t, w, replacement, minus); },
          note};
}

// Built once on first call; slot k-1 holds rewrite k, so the list must keep kRewriteCount entries,
// and reordering changes what a slice runs. close_brackets and wrap_bare_content append their own
// notes, and the last step changes text without any note, which is why changed is tracked apart
// from notes.
const std::vector<Rewrite>& rewrites() {
  static const std::vector<Rewrite> list = {
      plain(remove_bom_and_controls, "Removed BOM and invalid control characters"),
      plain(remove_comments, "Removed comments"),
      plain(normalize_smart_double_quotes, "Normalized smart double quotes"),
      plain(normalize_smart_single_quotes, "Normalized smart single quotes"),
      plain(single_to_double_quotes, "Replaced single quotes with double quotes"),
      plain(equals_after_unquoted_names, "Replaced '=' with ':' after unquoted keys"),
      plain(equals_after_quoted_names, "Replaced '=' with ':' after quoted keys"),
      plain(quote_unquoted_names, "Added quotes to unquoted keys"),
      plain(remove_trailing_commas, "Removed trailing commas"),
      plain(collapse_duplicate_commas, "Removed duplicate commas"),
      plain(semicolons_to_commas, "Replaced semicolons with commas"),
      word("undefined", "null", "Replaced 'undefined' with 'null'"),
      word("NaN", "null", "Replaced 'NaN' with 'null'"),
      word("Infinity", "null", "Replaced 'Infinity' with 'null'", true),
      word("True", "true", "Fixed 'True' to 'true'"),
      word("False", "false", "Fixed 'False' to 'false'"),
      word("None", "null", "Replaced 'None' with 'null'"),
      plain(commas_between_objects, "Added missing commas between objects"),
      plain(commas_between_arrays, "Added missing commas between arrays"),
      plain(commas_between_properties, "Added missing commas between properties"),
      {close_brackets, nullptr},
      {wrap_bare_content, nullptr},
      plain(drop_escaped_apostrophe_backslashes, nullptr),
  };
  return list;
}

}  // namespace

RewriteOutcome apply_rewrites(std::string_view text, int first, int last) {
  RewriteOutcome outcome;
  outcome.text = std::string(text);
  const auto& list = rewrites();
  // Numbers below 1 are skipped and numbers past the table end the loop, so (0, 99) runs all 23
  // and first > last returns an unchanged copy with changed false; (12, 17) runs only the six
  // foreign-word replacements.
  for (int k = first; k <= last && k <= static_cast<int>(list.size()); ++k) {
    if (k < 1) continue;
    const Rewrite& r = list[static_cast<std::size_t>(k - 1)];
    // Self-noting steps write into outcome.notes directly, so their notes fall in step order among
    // the fixed ones.
    std::string next = r.run(outcome.text, outcome.notes);
    if (next != outcome.text) {
      outcome.changed = true;
      if (r.note) outcome.notes.emplace_back(r.note);
      outcome.text = std::move(next);
    }
  }
  return outcome;
}

}  // namespace quillon
