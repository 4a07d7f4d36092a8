/*
 * Gathers the user's schema and the library schemas it refers to into one set, so that references
 * and anchors resolve to nodes without fetching anything. index walks a document once, giving
 * every node the resource whose `$id` encloses it and recording anchors and resource addresses;
 * the constructor indexes document 0, and load_library indexes a library schema when resolve first
 * meets its address. keywords compiles and caches a node's SchemaKeywords on first request.
 */
#include "core/tools/schema/schema_set.h"

#include "core/document/parse.h"
#include "core/tools/schema/library.h"
#include "core/tools/schema/schema_uri.h"

namespace quillon {

namespace {

// Any `$schema` whose text contains "2019-09" or "2020-12" selects the newer rules; a missing or
// non-string value, any other text, and a non-object root give draft-07.
SchemaDraft draft_of(const Document& schema) {
  if (schema.kind(schema.root()) != Kind::Object) return SchemaDraft::Draft7;
  auto declared = schema.find(schema.root(), "$schema");
  if (!declared || schema.kind(*declared) != Kind::String) return SchemaDraft::Draft7;
  std::string_view uri = schema.string(*declared);
  if (uri.find("2020-12") != std::string_view::npos || uri.find("2019-09") != std::string_view::npos)
    return SchemaDraft::Draft2020;
  return SchemaDraft::Draft7;
}

// Members whose values are data, not schemas: an `$id` inside them names nothing.
bool holds_data(std::string_view key) {
  return key == "enum" || key == "const" || key == "examples" || key == "default";
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

// Document 0 is the user's schema. Its root `$id`, resolved against an empty base with any
// fragment cut off, becomes the root resource's address; without one the address is the empty
// string.
SchemaSet::SchemaSet(const Document& schema) : draft_(draft_of(schema)) {
  docs_.push_back(Doc{&schema, {}, {}});
  std::string root_uri;
  if (schema.kind(schema.root()) == Kind::Object)
    if (auto id = schema.find(schema.root(), "$id"); id && schema.kind(*id) == Kind::String)
      root_uri = std::string(split_fragment(resolve_uri("", schema.string(*id))).first);
  index(0, root_uri);
}

void SchemaSet::index(std::uint16_t doc_index, std::string root_uri) {
  const Document& doc = *docs_[doc_index].doc;
  Doc& entry = docs_[doc_index];
  entry.resource_of.assign(doc.node_count(), 0);
  entry.slots.assign(doc.node_count(), -1);

  const std::uint32_t root_resource = static_cast<std::uint32_t>(resources_.size());
  resources_.push_back(Resource{doc_index, doc.root(), root_uri, {}});
  // emplace keeps an existing mapping, so when an address is already taken the earlier resource
  // keeps answering lookups of it.
  resource_by_uri_.emplace(root_uri, root_resource);

  // Depth-first over the nodes, each carrying its parent's resource.
  std::vector<std::pair<NodeId, std::uint32_t>> pending{{doc.root(), root_resource}};
  while (!pending.empty()) {
    auto [node, resource] = pending.back();
    pending.pop_back();
    Kind kind = doc.kind(node);
    if (kind == Kind::Array) {
      entry.resource_of[node] = resource;
      for (std::uint32_t i = 0; i < doc.size(node); ++i) pending.emplace_back(doc.child(node, i), resource);
      continue;
    }
    if (kind != Kind::Object) {
      entry.resource_of[node] = resource;
      continue;
    }
    // The root's `$id` arrives through root_uri, so only nested ids are read here. An id that
    // keeps the current address, such as "#item", keeps the resource and only adds an anchor; a
    // new address reuses the resource already known by it or appends one rooted at this node.
    if (auto id = doc.find(node, "$id"); id && doc.kind(*id) == Kind::String && node != doc.root()) {
      std::string absolute = resolve_uri(resources_[resource].uri, doc.string(*id));
      auto [address, fragment] = split_fragment(absolute);
      if (address != resources_[resource].uri) {
        auto found = resource_by_uri_.find(std::string(address));
        if (found != resource_by_uri_.end()) {
          resource = found->second;
        } else {
          resource = static_cast<std::uint32_t>(resources_.size());
          resources_.push_back(Resource{doc_index, node, std::string(address), {}});
          resource_by_uri_.emplace(std::string(address), resource);
        }
      }
      // A draft-07 id of the form "#name" names its object.
      if (!fragment.empty() && fragment[0] != '/')
        anchors_.emplace(resources_[resource].uri + "#" + std::string(fragment), SchemaAt{doc_index, node});
    }
    entry.resource_of[node] = resource;
    // Anchors are keyed by resource address plus "#name"; emplace keeps the first, so a repeated
    // name points to its first object in walk order.
    if (auto anchor = doc.find(node, "$anchor"); anchor && doc.kind(*anchor) == Kind::String)
      anchors_.emplace(resources_[resource].uri + "#" + std::string(doc.string(*anchor)), SchemaAt{doc_index, node});
    if (auto anchor = doc.find(node, "$dynamicAnchor"); anchor && doc.kind(*anchor) == Kind::String) {
      std::string name(doc.string(*anchor));
      anchors_.emplace(resources_[resource].uri + "#" + name, SchemaAt{doc_index, node});
      resources_[resource].dynamic_anchors.emplace_back(std::move(name), node);
      has_dynamic_anchors_ = true;
    }
    // Set when any object outside data members holds either keyword, whatever the draft.
    if (doc.find(node, "unevaluatedProperties") || doc.find(node, "unevaluatedItems")) uses_unevaluated_ = true;
    for (std::uint32_t i = 0; i < doc.size(node); ++i) {
      // Values of enum, const, examples and default are walked only to fill resource_of, so no
      // `$id` or anchor inside them is registered and nothing there is queued as a schema.
      if (holds_data(doc.key(node, i))) {
        // Data members still need a resource for the node table, but no ids.
        std::vector<NodeId> data{doc.child(node, i)};
        while (!data.empty()) {
          NodeId d = data.back();
          data.pop_back();
          entry.resource_of[d] = resource;
          for (std::uint32_t j = 0; j < doc.size(d); ++j) data.push_back(doc.child(d, j));
        }
        continue;
      }
      pending.emplace_back(doc.child(node, i), resource);
    }
  }
}

// The slot holds the record's position in compiled_, and each record is allocated on its own, so a
// returned reference stays valid when later calls append more.
SchemaKeywords& SchemaSet::keywords(SchemaAt at) {
  int& slot = docs_[at.doc].slots[at.node];
  if (slot < 0) {
    auto compiled = std::make_unique<SchemaKeywords>(read_schema_keywords(doc(at.doc), at.node, draft_));
    compiled->doc = at.doc;
    compiled->resource = docs_[at.doc].resource_of[at.node];
    slot = static_cast<int>(compiled_.size());
    compiled_.push_back(std::move(compiled));
  }
  return *compiled_[static_cast<std::size_t>(slot)];
}

std::optional<std::uint32_t> SchemaSet::load_library(std::string_view address) {
  // Only addresses beginning with kLibraryAddressPrefix are looked up in the built-in library; any
  // other address is unknown.
  if (address.substr(0, kLibraryAddressPrefix.size()) != kLibraryAddressPrefix) return std::nullopt;
  for (const LibrarySchema& entry : schema_library()) {
    if (library_schema_address(entry) != address) continue;
    auto parsed = parse_json(entry.schema);
    // Document indices are 16-bit, so no document is added once there are 0xFFFF; an entry that
    // fails to parse is treated like a missing one.
    if (!parsed.ok() || docs_.size() >= 0xFFFF) return std::nullopt;
    owned_.push_back(std::move(parsed.value()));
    docs_.push_back(Doc{&owned_.back(), {}, {}});
    // index appends the new document's root resource first, so the size read before the call is
    // that resource's number.
    const std::uint32_t resource = static_cast<std::uint32_t>(resources_.size());
    index(static_cast<std::uint16_t>(docs_.size() - 1), std::string(address));
    return resource;
  }
  return std::nullopt;
}

ResolvedRef SchemaSet::resolve(SchemaAt from, std::string_view keyword, std::string_view reference) {
  ResolvedRef out;
  out.done = true;
  const std::string& base = resources_[docs_[from.doc].resource_of[from.node]].uri;
  const std::string absolute = resolve_uri(base, reference);
  auto [address, fragment] = split_fragment(absolute);
  std::string named = std::string(keyword) + " " + quoted(reference);
  if (absolute != reference) named += " (" + absolute + ")";

  std::optional<std::uint32_t> resource;
  // Known addresses win; otherwise a library address is loaded and indexed on the spot, and any
  // other address fails without a request.
  if (auto found = resource_by_uri_.find(std::string(address)); found != resource_by_uri_.end())
    resource = found->second;
  else
    resource = load_library(address);
  if (!resource) {
    out.message = "Cannot resolve " + named + ": schemas at other addresses are never fetched";
    return out;
  }
  const Resource& target = resources_[*resource];
  auto decoded = percent_decode(fragment);
  if (!decoded) {
    out.message = "Cannot resolve " + named + ": the address is malformed";
    return out;
  }
  // An empty fragment or one beginning with '/' is a JSON Pointer walked from the resource's root
  // node; anything else is looked up as an anchor name.
  if (decoded->empty() || (*decoded)[0] == '/') {
    auto tokens = json_pointer_tokens(*decoded);
    const Document& doc = *docs_[target.doc].doc;
    NodeId node = target.node;
    bool found = tokens.has_value();
    for (std::size_t i = 0; found && i < tokens->size(); ++i) {
      const std::string& token = (*tokens)[i];
      if (doc.kind(node) == Kind::Object) {
        auto member = doc.find(node, token);
        found = member.has_value();
        if (found) node = *member;
      } else if (doc.kind(node) == Kind::Array) {
        std::uint64_t index = 0;
        // Array tokens must be decimal digits with no leading zero ("0" alone allowed) and under
        // 10 characters, so index stays below 10^9 and fits 32 bits: "07" and "-1" fail, while
        // "12" selects the thirteenth item when it exists.
        found = !token.empty() && token.size() < 10 && (token == "0" || token[0] != '0');
        for (char c : token) {
          found = found && c >= '0' && c <= '9';
          index = index * 10 + static_cast<unsigned>(c - '0');
        }
        found = found && index < doc.size(node);
        if (found) node = doc.child(node, static_cast<std::uint32_t>(index));
      } else {
        found = false;
      }
    }
    if (!found) {
      out.message = "Cannot resolve " + named + ": the schema has no such location";
      return out;
    }
    out.ok = true;
    out.target = SchemaAt{target.doc, node};
    return out;
  }
  auto anchor = anchors_.find(target.uri + "#" + *decoded);
  if (anchor == anchors_.end()) {
    out.message = "Cannot resolve " + named + ": the schema has no such anchor";
    return out;
  }
  out.ok = true;
  out.target = anchor->second;
  return out;
}

// Scans the resource's dynamic anchors in walk order and returns the first with this name; anchors
// inside a nested resource are listed on that resource instead.
std::optional<SchemaAt> SchemaSet::dynamic_anchor(std::uint32_t resource, std::string_view name) const {
  for (const auto& [anchor, node] : resources_[resource].dynamic_anchors)
    if (anchor == name) return SchemaAt{resources_[resource].doc, node};
  return std::nullopt;
}

}  // namespace quillon
