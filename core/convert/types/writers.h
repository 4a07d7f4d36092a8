#pragma once
// One writer per target language; each runs the shared inference pass with its
// own naming and lays out the declarations the way its compiler accepts them.

#include <string>
#include <string_view>

#include "core/common/result.h"
#include "core/document/document.h"

namespace quillon::types {

Result<std::string> write_typescript(const Document& doc, NodeId root, std::string_view root_name);
Result<std::string> write_php(const Document& doc, NodeId root, std::string_view root_name);
Result<std::string> write_python(const Document& doc, NodeId root, std::string_view root_name);
Result<std::string> write_go(const Document& doc, NodeId root, std::string_view root_name);
Result<std::string> write_java(const Document& doc, NodeId root, std::string_view root_name);
Result<std::string> write_csharp(const Document& doc, NodeId root, std::string_view root_name);
Result<std::string> write_rust(const Document& doc, NodeId root, std::string_view root_name);
Result<std::string> write_kotlin(const Document& doc, NodeId root, std::string_view root_name);
Result<std::string> write_swift(const Document& doc, NodeId root, std::string_view root_name);

}  // namespace quillon::types
