#pragma once
// One registration function per area; call_table.cpp calls each once.
// Add a line here and in call_table.cpp when an area gains calls.

#include <vector>

#include "core/api/call_table.h"

namespace quillon {

void register_listing_calls(std::vector<CallEntry>& table);  // list_calls
void register_repair_calls(std::vector<CallEntry>& table);  // repair_json
void register_query_calls(std::vector<CallEntry>& table);  // jsonpath, suggest_queries, jsonpath_builder_fields, build_jsonpath
void register_document_calls(std::vector<CallEntry>& table);  // parse_document, release_document, release_text, hold_text, text_edit, validate_json_text, beautify_text, minify_text, stringify_text, unstringify_text
void register_diff_calls(std::vector<CallEntry>& table);    // diff_json, diff_format_side
void register_schema_calls(std::vector<CallEntry>& table);  // validate_schema, generate_schema, schema_library, generate_mock_data, schema_format
void register_types_calls(std::vector<CallEntry>& table);  // generate_types
void register_convert_calls(std::vector<CallEntry>& table);  // import_text, export_document, export_formats
void register_jwt_calls(std::vector<CallEntry>& table);    // decode_jwt
void register_codec_calls(std::vector<CallEntry>& table);  // codec_schemes, encode_text, decode_text
void register_tree_calls(std::vector<CallEntry>& table);  // tree_open, tree_rows, tree_toggle, tree_set_query, tree_set_mode, tree_expand_all, tree_collapse_all, tree_locate, tree_copy, tree_breadcrumb, tree_close
void register_table_calls(std::vector<CallEntry>& table);  // table_open, table_shape, table_rows, table_load, table_columns, table_toggle, table_show_all, table_close
void register_stats_calls(std::vector<CallEntry>& table);  // document_stats
void register_node_graph_calls(std::vector<CallEntry>& table);  // node_graph_open, node_graph_search, node_graph_close
void register_galaxy_calls(std::vector<CallEntry>& table);  // galaxy_graph

}  // namespace quillon
