#pragma once
// The one JSON writer: compact (no white space) or indented (two spaces per
// level, "name": value, {} and [] for empty containers, no final newline).
// Strings escape only ", \, control characters (\b \f \n \r \t, else \u00xx)
// and unpaired surrogates; numbers in number text, or their kept source text.

#include <functional>
#include <string>
#include <string_view>

#include "core/document/document.h"

namespace quillon {

enum class Layout { Compact, Indented };

std::string write_json(const Document& doc, NodeId node, Layout layout);
void append_json(std::string& out, const Document& doc, NodeId node, Layout layout);
// The same text handed to `sink` in pieces of about a megabyte, in order, so
// that output bound for a file or stream is never held whole.
using JsonSink = std::function<void(std::string_view)>;
void write_json_pieces(const Document& doc, NodeId node, Layout layout, const JsonSink& sink);

// A JSON string literal, quotes included, with the writer's escaping.
void append_json_string(std::string& out, std::string_view wtf8);
std::string json_string(std::string_view wtf8);

// Shortest decimal text that reads back as the same double; plain notation for
// magnitudes in [1e-6, 1e21), exponent notation with a sign otherwise (1e+21,
// 1.5e-7); negative zero as 0; NaN and infinities as null.
std::string number_text(double value);
void append_number_text(std::string& out, double value);

// What the document holds for a number node: its kept source text, or number_text.
void append_number(std::string& out, const Document& doc, NodeId node);

}  // namespace quillon
