#pragma once
// libxml2, loaded on the first XML import instead of at program start: it
// brings ICU with it, and loading both took a third of the command-line
// tool's start-up for commands that never read XML.

#include <libxml/parser.h>

namespace quillon {

struct XmlLibrary {
  decltype(&xmlSAXVersion) sax_version;
  decltype(&xmlCreatePushParserCtxt) create_push_parser;
  decltype(&xmlCtxtUseOptions) use_options;
  decltype(&xmlParseChunk) parse_chunk;
  decltype(&xmlStopParser) stop_parser;
  decltype(&xmlFreeDoc) free_doc;
  decltype(&xmlFreeParserCtxt) free_parser;
};

// The library, initialised; nullptr when it cannot be loaded.
const XmlLibrary* xml_library();

}  // namespace quillon
