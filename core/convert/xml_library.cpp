/*
 * Loads the system libxml2 at run time, resolves the functions the XML import calls into one
 * static table and runs the library's parser initialisation, returning that table or nullptr when
 * the library or any symbol is missing.
 */
#include "core/convert/xml_library.h"

#include <dlfcn.h>

#include "core/common/shared_library.h"

namespace quillon {

namespace {

const XmlLibrary* load() {
  // The system's own copy, by its fixed name (never a path from input).
  void* handle = dlopen("libxml2.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!handle) return nullptr;
  static XmlLibrary lib;
  decltype(&xmlInitParser) init_parser = nullptr;
  if (!find_symbol(handle, "xmlInitParser", init_parser) || !find_symbol(handle, "xmlSAXVersion", lib.sax_version) ||
      !find_symbol(handle, "xmlCreatePushParserCtxt", lib.create_push_parser) ||
      !find_symbol(handle, "xmlCtxtUseOptions", lib.use_options) ||
      !find_symbol(handle, "xmlParseChunk", lib.parse_chunk) ||
      !find_symbol(handle, "xmlStopParser", lib.stop_parser) || !find_symbol(handle, "xmlFreeDoc", lib.free_doc) ||
      !find_symbol(handle, "xmlFreeParserCtxt", lib.free_parser))
    return nullptr;
  init_parser();
  return &lib;
}

}  // namespace

const XmlLibrary* xml_library() {
  // A function-local static, so the load runs once on first call and a failed load stays nullptr
  // without being retried.
  static const XmlLibrary* lib = load();
  return lib;
}

}  // namespace quillon
