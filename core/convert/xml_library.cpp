#include "core/convert/xml_library.h"

#include <dlfcn.h>

namespace quillon {

namespace {

template <class F>
bool find(void* handle, const char* name, F& out) {
  out = reinterpret_cast<F>(dlsym(handle, name));
  return out != nullptr;
}

const XmlLibrary* load() {
  // The system's own copy, by its fixed name (never a path from input).
  void* handle = dlopen("libxml2.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!handle) return nullptr;
  static XmlLibrary lib;
  decltype(&xmlInitParser) init_parser = nullptr;
  if (!find(handle, "xmlInitParser", init_parser) || !find(handle, "xmlSAXVersion", lib.sax_version) ||
      !find(handle, "xmlCreatePushParserCtxt", lib.create_push_parser) ||
      !find(handle, "xmlCtxtUseOptions", lib.use_options) || !find(handle, "xmlParseChunk", lib.parse_chunk) ||
      !find(handle, "xmlStopParser", lib.stop_parser) || !find(handle, "xmlFreeDoc", lib.free_doc) ||
      !find(handle, "xmlFreeParserCtxt", lib.free_parser))
    return nullptr;
  init_parser();
  return &lib;
}

}  // namespace

const XmlLibrary* xml_library() {
  static const XmlLibrary* lib = load();
  return lib;
}

}  // namespace quillon
