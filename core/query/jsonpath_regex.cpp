/*
 * Compiles JavaScript-style regex literals for the JSONPath =~ operator with PCRE2 and answers
 * yes/no searches. compile turns the flag letters into PCRE2 options and reports a bad flag or
 * pattern error as a failure. On success it returns a shared, immutable object that owns the
 * compiled code until its destructor frees it.
 */
#include "core/query/jsonpath_regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace quillon {

Result<std::shared_ptr<const JsonPathRegex>> JsonPathRegex::compile(std::string_view pattern,
                                                                    std::string_view flags) {
  // ALT_BSUX gives \uXXXX the JavaScript meaning; strings may hold WTF-8, so
  // invalid UTF-8 is tolerated at match time rather than refused.
  std::uint32_t options = PCRE2_UTF | PCRE2_ALT_BSUX | PCRE2_MATCH_INVALID_UTF;
  // Flags are read one letter at a time, so repeated letters are allowed; any letter outside
  // imsguy fails the whole compile.
  for (char f : flags) {
    switch (f) {
      case 'i': options |= PCRE2_CASELESS; break;
      case 'm': options |= PCRE2_MULTILINE; break;
      case 's': options |= PCRE2_DOTALL; break;
      case 'g': case 'u': case 'y': break;
      default:
        return Result<std::shared_ptr<const JsonPathRegex>>::failure(
            "Invalid regular expression flag '" + std::string(1, f) + "'");
    }
  }
  int code_error = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options,
                                   &code_error, &offset, nullptr);
  if (!code) {
    PCRE2_UCHAR buffer[256];
    pcre2_get_error_message(code_error, buffer, sizeof buffer);
    return Result<std::shared_ptr<const JsonPathRegex>>::failure(
        "Invalid regular expression /" + std::string(pattern) + "/: " + reinterpret_cast<const char*>(buffer));
  }
  pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);  // optional speed-up; the interpreter serves when it fails
  return Result<std::shared_ptr<const JsonPathRegex>>::success(
      std::shared_ptr<const JsonPathRegex>(new JsonPathRegex(code)));
}

JsonPathRegex::~JsonPathRegex() { pcre2_code_free(static_cast<pcre2_code*>(code_)); }

bool JsonPathRegex::search(std::string_view text) const {
  auto* code = static_cast<pcre2_code*>(code_);
  // Match data is made and freed on each call, so a shared regex keeps no match state between
  // searches.
  pcre2_match_data* data = pcre2_match_data_create_from_pattern(code, nullptr);
  if (!data) return false;
  int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0, data, nullptr);
  pcre2_match_data_free(data);
  // PCRE2 reports both no match and match errors as negative codes, so both read as false.
  return rc >= 0;
}

}  // namespace quillon
