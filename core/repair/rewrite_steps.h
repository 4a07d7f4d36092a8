#pragma once
// The individual rewrites behind apply_rewrites (text_rewrites.h). Each takes
// the whole text and answers the rewritten text; the few whose note depends on
// what they did add it themselves.

#include <string>
#include <string_view>
#include <vector>

namespace quillon::repair {

// Whole text, literals included: they hold nothing a JSON string may keep.
std::string remove_bom_and_controls(std::string_view text);
std::string drop_escaped_apostrophe_backslashes(std::string_view text);

// Outside literals.
std::string remove_comments(std::string_view text);
std::string normalize_smart_double_quotes(std::string_view text);
std::string normalize_smart_single_quotes(std::string_view text);
std::string single_to_double_quotes(std::string_view text);
std::string equals_after_unquoted_names(std::string_view text);
std::string equals_after_quoted_names(std::string_view text);
std::string quote_unquoted_names(std::string_view text);
std::string remove_trailing_commas(std::string_view text);
std::string collapse_duplicate_commas(std::string_view text);
std::string semicolons_to_commas(std::string_view text);
// Replaces the whole word `word` (optionally with a minus sign before it).
std::string replace_word(std::string_view text, std::string_view word, std::string_view replacement,
                         bool with_minus_sign = false);
std::string commas_between_objects(std::string_view text);
std::string commas_between_arrays(std::string_view text);
std::string commas_between_properties(std::string_view text);
std::string close_brackets(std::string_view text, std::vector<std::string>& notes);
std::string wrap_bare_content(std::string_view text, std::vector<std::string>& notes);

// The position after the run of wide white space that starts at i.
std::size_t skip_wide_space(std::string_view text, std::size_t i);

}  // namespace quillon::repair
