/*
 * Opens the system's libjq by name once and fills a table of its function pointers, which callers
 * use instead of linking to libjq at start-up. The outcome of the first call is kept: if the
 * library or any one symbol is missing, every later call also gives nullptr.
 */
#include "core/query/jq_library.h"

#include <dlfcn.h>

#include "core/common/shared_library.h"

namespace quillon {

namespace {

const JqLibrary* load() {
  // The system's own copy, by its fixed name (never a path from input).
  void* handle = dlopen("libjq.so.1", RTLD_NOW | RTLD_LOCAL);
  if (!handle) return nullptr;
  // Static, so the returned pointer stays valid for the rest of the program; the handle is never
  // closed.
  static JqLibrary lib;
  // A table with any pointer unset is never returned.
  if (!find_symbol(handle, "jq_init", lib.init) || !find_symbol(handle, "jq_teardown", lib.teardown) ||
      !find_symbol(handle, "jq_set_error_cb", lib.set_error_cb) ||
      !find_symbol(handle, "jq_set_debug_cb", lib.set_debug_cb) || !find_symbol(handle, "jq_set_attr", lib.set_attr) ||
      !find_symbol(handle, "jq_compile", lib.compile) || !find_symbol(handle, "jq_start", lib.start) ||
      !find_symbol(handle, "jq_next", lib.next) || !find_symbol(handle, "jq_halted", lib.halted) ||
      !find_symbol(handle, "jq_get_exit_code", lib.get_exit_code) ||
      !find_symbol(handle, "jq_get_error_message", lib.get_error_message) ||
      !find_symbol(handle, "jq_format_error", lib.format_error) ||
      !find_symbol(handle, "jv_parser_new", lib.parser_new) ||
      !find_symbol(handle, "jv_parser_set_buf", lib.parser_set_buf) ||
      !find_symbol(handle, "jv_parser_next", lib.parser_next) ||
      !find_symbol(handle, "jv_parser_free", lib.parser_free) || !find_symbol(handle, "jv_get_kind", lib.get_kind) ||
      !find_symbol(handle, "jv_copy", lib.copy) || !find_symbol(handle, "jv_free", lib.free) ||
      !find_symbol(handle, "jv_string", lib.string) || !find_symbol(handle, "jv_string_value", lib.string_value) ||
      !find_symbol(handle, "jv_string_length_bytes", lib.string_length_bytes) ||
      !find_symbol(handle, "jv_array", lib.array) || !find_symbol(handle, "jv_number_value", lib.number_value) ||
      !find_symbol(handle, "jv_dump_string", lib.dump_string) ||
      !find_symbol(handle, "jv_invalid_has_msg", lib.invalid_has_msg) ||
      !find_symbol(handle, "jv_invalid_get_msg", lib.invalid_get_msg))
    return nullptr;
  return &lib;
}

}  // namespace

const JqLibrary* jq_library() {
  // A function-local static is initialized only once, even when several threads make the first
  // call together.
  static const JqLibrary* lib = load();
  return lib;
}

}  // namespace quillon
