#pragma once
// libjq, loaded when a filter first runs instead of at program start: with
// the regular-expression library it brings, loading it was a quarter of the
// command-line tool's start-up, paid by commands that never run jq.

extern "C" {
#include <jq.h>
}

namespace quillon {

struct JqLibrary {
  decltype(&jq_init) init;
  decltype(&jq_teardown) teardown;
  decltype(&jq_set_error_cb) set_error_cb;
  decltype(&jq_set_debug_cb) set_debug_cb;
  decltype(&jq_set_attr) set_attr;
  decltype(&jq_compile) compile;
  decltype(&jq_start) start;
  decltype(&jq_next) next;
  decltype(&jq_halted) halted;
  decltype(&jq_get_exit_code) get_exit_code;
  decltype(&jq_get_error_message) get_error_message;
  decltype(&jq_format_error) format_error;
  decltype(&jv_parser_new) parser_new;
  decltype(&jv_parser_set_buf) parser_set_buf;
  decltype(&jv_parser_next) parser_next;
  decltype(&jv_parser_free) parser_free;
  decltype(&jv_get_kind) get_kind;
  decltype(&jv_copy) copy;
  decltype(&jv_free) free;
  decltype(&jv_string) string;
  decltype(&jv_string_value) string_value;
  decltype(&jv_string_length_bytes) string_length_bytes;
  decltype(&jv_array) array;
  decltype(&jv_number_value) number_value;
  decltype(&jv_dump_string) dump_string;
  decltype(&jv_invalid_has_msg) invalid_has_msg;
  decltype(&jv_invalid_get_msg) invalid_get_msg;
};

// The library; nullptr when it cannot be loaded.
const JqLibrary* jq_library();

}  // namespace quillon
