/*
 * Turns XML text into a JSON document through libxml2's SAX2 push parser. The callbacks build a
 * flat tree in XmlTree, with names, values and text kept in one arena and addressed by spans,
 * children linked by element indices, and only a leaf's trimmed text kept; emit then walks that
 * tree without recursion into a DocumentBuilder. An element becomes a string, or an object holding
 * its attributes as "@name" keys, a leaf's text as "#text", and its children grouped by name,
 * repeated names as arrays. Without libxml2, on malformed text or past the byte budget, the result
 * is {"_raw": content}.
 */
#include "core/convert/xml_import.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/common/text.h"
#include "core/convert/xml_library.h"

namespace quillon {

namespace {

// Offsets are 32-bit; spend stops the parse once the arena exceeds 0xF0000000 bytes, below that
// range.
struct Span {
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
};

struct Attribute {
  Span name;  // "@" + qualified name
  Span value;
};

// Children form a singly linked list through next_sibling; last_child makes each append
// constant-time, and index 0 can mean "none" because the root is element 0.
struct Element {
  Span name;
  Span text;  // trimmed text of a leaf
  std::uint32_t first_attribute = 0;
  std::uint32_t attribute_count = 0;
  std::uint32_t first_child = 0;  // 0: none (the root is element 0 and is nobody's child)
  std::uint32_t last_child = 0;
  std::uint32_t next_sibling = 0;
};

// One entry per element still open; its text grows only until its first child element appears.
struct Open {
  std::uint32_t element;
  bool has_children = false;
  std::string text;
};

// Parse state, reached from libxml2's callbacks through ctxt->_private.
struct XmlTree {
  std::string arena;
  std::vector<Element> elements;
  std::vector<Attribute> attributes;
  std::vector<Open> open;
  std::size_t budget = 0;  // bytes of text and markup the parse may still deliver
  bool over_budget = false;

  Span store(std::string_view text) {
    Span span{static_cast<std::uint32_t>(arena.size()), static_cast<std::uint32_t>(text.size())};
    arena.append(text);
    return span;
  }
  std::string_view view(Span span) const { return std::string_view(arena).substr(span.offset, span.length); }

  // Once over budget the flag stays set, so every later callback bails out and import_xml falls
  // back to the raw object.
  bool spend(xmlParserCtxtPtr ctxt, std::size_t bytes) {
    if (over_budget) return false;
    if (bytes > budget || arena.size() > 0xF0000000u) {
      over_budget = true;
      xml_library()->stop_parser(ctxt);
      return false;
    }
    budget -= bytes;
    return true;
  }
};

// With no user data given to the push parser, libxml2 hands each callback the parser context,
// whose _private import_xml points at the tree.
XmlTree& tree_of(void* ctx) { return *static_cast<XmlTree*>(static_cast<xmlParserCtxtPtr>(ctx)->_private); }

std::string qualified(const xmlChar* prefix, const xmlChar* local) {
  std::string name;
  if (prefix) {
    name = reinterpret_cast<const char*>(prefix);
    name += ':';
  }
  name += reinterpret_cast<const char*>(local);
  return name;
}

// The attribute names of the start tag just read, in the order written. libxml2
// reports namespace declarations apart from the other attributes; the raw tag
// (which holds no '<' after its first byte) restores their order.
std::vector<std::string_view> written_attribute_order(xmlParserCtxtPtr ctxt) {
  std::vector<std::string_view> names;
  if (!ctxt->input || !ctxt->input->cur || !ctxt->input->base) return names;
  const char* base = reinterpret_cast<const char*>(ctxt->input->base);
  const char* end = reinterpret_cast<const char*>(ctxt->input->cur);
  const char* p = end;
  while (p > base && *p != '<') --p;
  if (*p != '<') return names;
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  ++p;
  while (p < end && !space(*p) && *p != '/' && *p != '>') ++p;
  while (p < end) {
    while (p < end && space(*p)) ++p;
    if (p >= end || *p == '/' || *p == '>') break;
    const char* name = p;
    while (p < end && !space(*p) && *p != '=') ++p;
    names.emplace_back(name, static_cast<std::size_t>(p - name));
    while (p < end && space(*p)) ++p;
    // Any shape other than name = quoted value yields an empty list, and on_start then keeps
    // libxml2's order.
    if (p >= end || *p != '=') return {};
    ++p;
    while (p < end && space(*p)) ++p;
    if (p >= end || (*p != '"' && *p != '\'')) return {};
    const char quote = *p++;
    while (p < end && *p != quote) ++p;
    if (p >= end) return {};
    ++p;
  }
  return names;
}

void on_start(void* ctx, const xmlChar* local, const xmlChar* prefix, const xmlChar*, int namespace_count,
              const xmlChar** namespaces, int attribute_count, int, const xmlChar** attributes) {
  auto ctxt = static_cast<xmlParserCtxtPtr>(ctx);
  XmlTree& tree = tree_of(ctx);
  // Counted like the text: what an element costs is bounded by its tag's length
  // unless entities multiply it.
  if (!tree.spend(ctxt, 1 + std::strlen(reinterpret_cast<const char*>(local)))) return;

  // Every attribute as ("@" + qualified name, value); namespace declarations first.
  std::vector<std::pair<std::string, std::string>> found;
  for (int i = 0; i < namespace_count; ++i) {
    // libxml2 passes namespace declarations as (prefix, URI) pairs; a null prefix is the default
    // namespace.
    const xmlChar* ns_prefix = namespaces[2 * i];
    const xmlChar* uri = namespaces[2 * i + 1];
    std::string name = ns_prefix ? "@xmlns:" + std::string(reinterpret_cast<const char*>(ns_prefix)) : "@xmlns";
    found.emplace_back(std::move(name), uri ? reinterpret_cast<const char*>(uri) : "");
  }
  for (int i = 0; i < attribute_count; ++i) {
    // Each attribute is a 5-tuple of local name, prefix, URI, value start and value end; the value
    // is not NUL-terminated, hence the length from the two pointers.
    const xmlChar** a = attributes + 5 * i;
    std::string value(reinterpret_cast<const char*>(a[3]), static_cast<std::size_t>(a[4] - a[3]));
    found.emplace_back("@" + qualified(a[1], a[0]), std::move(value));
  }
  // Only when both kinds are present can libxml2's order differ from the written one.
  if (namespace_count > 0 && attribute_count > 0) {
    std::vector<std::pair<std::string, std::string>> ordered;
    for (std::string_view name : written_attribute_order(ctxt)) {
      for (auto& entry : found) {
        // A matched entry's name is cleared so a repeated written name never takes it twice;
        // unmatched entries go last in their found order.
        if (!entry.first.empty() && std::string_view(entry.first).substr(1) == name) {
          ordered.push_back(std::move(entry));
          entry.first.clear();
          break;
        }
      }
    }
    for (auto& entry : found)
      if (!entry.first.empty()) ordered.push_back(std::move(entry));
    found = std::move(ordered);
  }

  const auto index = static_cast<std::uint32_t>(tree.elements.size());
  Element element;
  element.name = tree.store(qualified(prefix, local));
  element.first_attribute = static_cast<std::uint32_t>(tree.attributes.size());
  element.attribute_count = static_cast<std::uint32_t>(found.size());
  for (const auto& [name, value] : found) {
    // On failure the element is left half-stored, but over_budget makes import_xml discard the
    // whole tree.
    if (!tree.spend(ctxt, name.size() + value.size())) return;
    Attribute attribute;
    attribute.name = tree.store(name);
    attribute.value = tree.store(value);
    tree.attributes.push_back(attribute);
  }
  if (!tree.open.empty()) {
    Open& parent = tree.open.back();
    parent.has_children = true;
    // Text before a child is dropped and its memory released; on_text ignores text after it, so
    // mixed content keeps only its elements.
    std::string().swap(parent.text);
    Element& p = tree.elements[parent.element];
    if (p.first_child == 0) p.first_child = index;
    else tree.elements[p.last_child].next_sibling = index;
    p.last_child = index;
  }
  tree.elements.push_back(element);
  tree.open.push_back({index, false, {}});
}

void on_end(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
  XmlTree& tree = tree_of(ctx);
  if (tree.open.empty()) return;
  Open& top = tree.open.back();
  // A whitespace-only leaf stores an empty span.
  if (!top.has_children) tree.elements[top.element].text = tree.store(trim(top.text));
  tree.open.pop_back();
}

void on_text(void* ctx, const xmlChar* text, int length) {
  XmlTree& tree = tree_of(ctx);
  // Also serves CDATA and ignorable whitespace; text outside the root or inside an element that
  // already has children is not kept.
  if (tree.open.empty() || tree.open.back().has_children) return;
  if (!tree.spend(static_cast<xmlParserCtxtPtr>(ctx), static_cast<std::size_t>(length))) return;
  tree.open.back().text.append(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
}

// Comments, entity references, processing instructions and diagnostics are dropped; errors still
// show in wellFormed after the parse.
void ignore_markup(void*, const xmlChar*) {}
void ignore_instruction(void*, const xmlChar*, const xmlChar*) {}
void ignore_structured_error(void*, xmlErrorPtr) {}
void ignore_message(void*, const char*, ...) {}

// Builds the JSON value of every element, iteratively.
void emit(const XmlTree& tree, DocumentBuilder& builder) {
  struct Frame {
    std::uint32_t element;
    std::vector<std::pair<std::string_view, std::vector<std::uint32_t>>> groups;
    std::size_t group = 0;
    std::size_t item = 0;
  };
  std::vector<Frame> frames;

  // Starts the value of `index`: a leaf is finished at once, an element with
  // children leaves a frame that walks its groups.
  const auto begin = [&](std::uint32_t index) {
    const Element& e = tree.elements[index];
    // E.g. <a><b>1</b><c/><b>2</b></a> gives {"a":{"b":["1","2"],"c":""}}: groups keep
    // first-appearance order and gather every same-named child.
    if (e.first_child == 0 && e.attribute_count == 0) {
      builder.string(tree.view(e.text));
      return;
    }
    builder.begin_object();
    for (std::uint32_t a = 0; a < e.attribute_count; ++a) {
      const Attribute& attribute = tree.attributes[e.first_attribute + a];
      builder.key(tree.view(attribute.name));
      builder.string(tree.view(attribute.value));
    }
    if (e.first_child == 0) {
      // "#text" and "@" keys cannot clash with child names, since XML names never start with '#'
      // or '@'.
      if (e.text.length > 0) {
        builder.key("#text");
        builder.string(tree.view(e.text));
      }
      builder.end_object();
      return;
    }
    Frame frame{index, {}, 0, 0};
    std::unordered_map<std::string_view, std::size_t> by_name;
    for (std::uint32_t c = e.first_child; c != 0; c = tree.elements[c].next_sibling) {
      std::string_view name = tree.view(tree.elements[c].name);
      auto [it, added] = by_name.emplace(name, frame.groups.size());
      if (added) frame.groups.push_back({name, {}});
      frame.groups[it->second].second.push_back(c);
    }
    frames.push_back(std::move(frame));
  };

  builder.begin_object();
  builder.key(tree.view(tree.elements[0].name));
  begin(0);
  while (!frames.empty()) {
    Frame& top = frames.back();
    if (top.group == top.groups.size()) {
      builder.end_object();
      frames.pop_back();
      continue;
    }
    const auto& [name, members] = top.groups[top.group];
    if (top.item == 0) {
      builder.key(name);
      // A name met once is a plain value; two or more become one array.
      if (members.size() > 1) builder.begin_array();
    }
    if (top.item == members.size()) {
      if (members.size() > 1) builder.end_array();
      ++top.group;
      top.item = 0;
      continue;
    }
    const std::uint32_t child = members[top.item++];
    begin(child);  // may add a frame; `top` is not used after this
  }
  builder.end_object();
}

// The fallback keeps the whole input as one string under "_raw".
Document raw_object(std::string_view content) {
  DocumentBuilder builder;
  builder.begin_object();
  builder.key("_raw");
  builder.string(content);
  builder.end_object();
  return builder.finish();
}

}  // namespace

Document import_xml(std::string_view content) {
  const XmlLibrary* xml = xml_library();
  if (!xml) return raw_object(content);
  xmlSAXHandler handler;
  std::memset(&handler, 0, sizeof handler);
  // The default SAX2 handlers keep the internal DTD subset, so that internal
  // entities expand (under libxml2's amplification limits); elements, text and
  // everything else come to us.
  xml->sax_version(&handler, 2);
  handler.startElementNs = on_start;
  handler.endElementNs = on_end;
  handler.characters = on_text;
  handler.cdataBlock = on_text;
  handler.ignorableWhitespace = on_text;
  handler.comment = ignore_markup;
  handler.reference = ignore_markup;
  handler.processingInstruction = ignore_instruction;
  handler.serror = ignore_structured_error;
  handler.warning = ignore_message;
  handler.error = ignore_message;
  handler.fatalError = ignore_message;

  XmlTree tree;
  // Four bytes per input byte plus 1 MiB, e.g. 10 000 input bytes allow 1 088 576 bytes, leaving
  // room for entity expansion.
  tree.budget = 4 * content.size() + (1u << 20);
  xmlParserCtxtPtr ctxt = xml->create_push_parser(&handler, nullptr, nullptr, 0, nullptr);
  if (!ctxt) return raw_object(content);
  ctxt->_private = &tree;
  // No external entities, DTDs or network; the text is already decoded, so a
  // declared encoding is ignored.
  xml->use_options(ctxt, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_IGNORE_ENC);
  ctxt->replaceEntities = 0;
  ctxt->loadsubset = 0;
  ctxt->validate = 0;

  // Fed in 16 MiB pieces so each length fits the int argument; the loop stops early on error, over
  // budget or lost well-formedness, and empty content is a single terminating call.
  constexpr std::size_t kPiece = 1u << 24;
  std::size_t at = 0;
  int status = 0;
  do {
    const std::size_t piece = std::min(kPiece, content.size() - at);
    const bool last = at + piece == content.size();
    status = xml->parse_chunk(ctxt, content.data() + at, static_cast<int>(piece), last ? 1 : 0);
    at += piece;
    if (last) break;
  } while (status == 0 && !tree.over_budget && ctxt->wellFormed);

  // Also needs at least one element and every element closed, so empty or truncated text falls
  // back.
  const bool ok = status == 0 && ctxt->wellFormed && ctxt->nsWellFormed && !tree.over_budget &&
                  !tree.elements.empty() && tree.open.empty();
  // The default SAX2 handlers may have built a document for the DTD subset; it is freed before the
  // parser.
  if (ctxt->myDoc) xml->free_doc(ctxt->myDoc);
  ctxt->myDoc = nullptr;
  xml->free_parser(ctxt);
  if (!ok) return raw_object(content);

  DocumentBuilder builder;
  emit(tree, builder);
  return builder.finish();
}

}  // namespace quillon
