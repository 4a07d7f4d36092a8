#include "core/tools/schema/pattern.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace quillon {

namespace {

// Enough for any sane pattern on strings of many kilobytes, small enough that
// exponential backtracking stops within a fraction of a second.
constexpr std::uint32_t kMatchLimit = 2'000'000;
constexpr std::uint32_t kDepthLimit = 100'000;
constexpr std::size_t kJitStackMax = 1u << 20;

}  // namespace

struct SchemaPattern::Handles {
  pcre2_code* code = nullptr;
  pcre2_match_data* data = nullptr;
  pcre2_match_context* context = nullptr;
  pcre2_jit_stack* jit_stack = nullptr;
  ~Handles() {
    if (jit_stack) pcre2_jit_stack_free(jit_stack);
    if (context) pcre2_match_context_free(context);
    if (data) pcre2_match_data_free(data);
    if (code) pcre2_code_free(code);
  }
};

SchemaPattern::SchemaPattern(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}
SchemaPattern::~SchemaPattern() = default;

std::unique_ptr<SchemaPattern> SchemaPattern::compile(std::string_view pattern) {
  // ECMAScript semantics where PCRE2 offers them: \uXXXX and \u{...} escapes,
  // $ only at the very end, [] and [^] as empty and any-character classes,
  // references to unset groups matching the empty string, and . stopping at
  // CR as well as LF. Strings may hold WTF-8 (lone surrogates), which must not
  // fail the match.
  const std::uint32_t options = PCRE2_UTF | PCRE2_ALT_BSUX | PCRE2_DOLLAR_ENDONLY | PCRE2_ALLOW_EMPTY_CLASS |
                                PCRE2_MATCH_UNSET_BACKREF | PCRE2_MATCH_INVALID_UTF;
  pcre2_compile_context* compile_context = pcre2_compile_context_create(nullptr);
  if (!compile_context) return nullptr;
#ifdef PCRE2_EXTRA_ALT_BSUX
  pcre2_set_compile_extra_options(compile_context, PCRE2_EXTRA_ALT_BSUX);
#endif
  pcre2_set_newline(compile_context, PCRE2_NEWLINE_ANYCRLF);
  int error_code = 0;
  PCRE2_SIZE error_offset = 0;
  auto handles = std::make_unique<Handles>();
  handles->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options,
                                &error_code, &error_offset, compile_context);
  pcre2_compile_context_free(compile_context);
  if (!handles->code) return nullptr;
  handles->data = pcre2_match_data_create_from_pattern(handles->code, nullptr);
  handles->context = pcre2_match_context_create(nullptr);
  if (!handles->data || !handles->context) return nullptr;
  pcre2_set_match_limit(handles->context, kMatchLimit);
  pcre2_set_depth_limit(handles->context, kDepthLimit);
  // JIT is a speed-up only; the interpreter serves when it is unavailable.
  if (pcre2_jit_compile(handles->code, PCRE2_JIT_COMPLETE) == 0) {
    handles->jit_stack = pcre2_jit_stack_create(32u << 10, kJitStackMax, nullptr);
    if (handles->jit_stack) pcre2_jit_stack_assign(handles->context, nullptr, handles->jit_stack);
  }
  return std::unique_ptr<SchemaPattern>(new SchemaPattern(std::move(handles)));
}

PatternMatch SchemaPattern::search(std::string_view text) {
  int rc = pcre2_match(handles_->code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0,
                       handles_->data, handles_->context);
  if (rc >= 0) return PatternMatch::Match;
  if (rc == PCRE2_ERROR_NOMATCH) return PatternMatch::NoMatch;
  return PatternMatch::TooComplex;  // match, depth, heap or JIT stack limit
}

}  // namespace quillon
