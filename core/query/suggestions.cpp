/*
 * Builds the quick-pick query suggestions for a document. jq_suggestions looks at the root: an
 * array gets first, last and reverse entries, plus rules chosen by the kind of its first element.
 * When that element is an object, record_rules samples its fields and up to fifty items. An object
 * root gets keys, values, per-member access and one nested-array rule. Field names pass through
 * jq_field or jq_pick_name, so names jq cannot read bare are quoted.
 */
#include "core/query/suggestions.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>

#include "core/document/write.h"

namespace quillon {

namespace {

// ASCII letters and underscore may start a name and digits may follow; anything else, such as
// "first-name" or a non-ASCII letter, needs quoting.
bool identifier(std::string_view name) {
  if (name.empty()) return false;
  auto start = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  if (!start(name[0])) return false;
  return std::all_of(name.begin(), name.end(), [&](char c) { return start(c) || (c >= '0' && c <= '9'); });
}

// Words jq 1.6 will not take as a bare name in {…}.
bool jq_keyword(std::string_view name) {
  static constexpr std::array<std::string_view, 19> keywords = {
      "__loc__", "and", "as", "break", "catch", "def", "elif", "else", "end", "foreach",
      "if", "import", "include", "label", "module", "or", "reduce", "then", "try"};
  return std::find(keywords.begin(), keywords.end(), name) != keywords.end();
}

void add(std::vector<Suggestion>& list, std::string label, std::string value, std::string tip) {
  list.push_back({std::move(label), std::move(value), std::move(tip)});
}

std::vector<Suggestion> default_jq_list() {
  return {{"Identity", ".", "Return entire input unchanged"},
          {"Keys", "keys", "List all keys of an object"},
          {"Length", "length", "Count items or keys"},
          {"First", ".[0]", "Get first array element"},
          {"Flatten", "flatten", "Flatten nested arrays"},
          {"To entries", "to_entries", "Convert object to [{key,value}]"}};
}

bool record(const Document& doc, NodeId n) { return doc.kind(n) == Kind::Object; }

// Identity of a member's value for counting distinct values (strings by
// content, containers by node); a missing member is a value of its own.
std::string distinct_key(const Document& doc, NodeId item, std::string_view name) {
  // A missing member, or an item that is not an object, gives "u", so all such items count as one
  // more distinct value.
  if (!record(doc, item)) return "u";
  auto v = doc.find(item, name);
  if (!v) return "u";
  switch (doc.kind(*v)) {
    case Kind::Null: return "n";
    case Kind::False: return "f";
    case Kind::True: return "t";
    case Kind::Number: {
      double d = doc.number(*v);
      if (d == 0) d = 0;  // -0 and 0 are one value
      std::string key = "d";
      // The number's raw bytes form the key, so equal numbers give equal keys, and the leading
      // letter keeps the number 1 apart from the string "1".
      key.append(reinterpret_cast<const char*>(&d), sizeof d);
      return key;
    }
    case Kind::String: return "s" + std::string(doc.string(*v));
    // Arrays and objects are keyed by node id, so two equal-looking containers stay distinct.
    default: return "o" + std::to_string(*v);
  }
}

void record_rules(const Document& doc, NodeId array, std::vector<Suggestion>& list) {
  // Only the first element is inspected for field names and kinds; array_rules calls this only
  // when that element is an object.
  const NodeId r = doc.child(array, 0);
  std::vector<std::string_view> names, strings, numbers, booleans, arrays;
  for (std::uint32_t i = 0, size = doc.size(r); i < size; ++i) {
    std::string_view k = doc.key(r, i);
    names.push_back(k);
    switch (doc.kind(doc.child(r, i))) {
      case Kind::String: strings.push_back(k); break;
      case Kind::Number: numbers.push_back(k); break;
      case Kind::True:
      case Kind::False: booleans.push_back(k); break;
      case Kind::Array: arrays.push_back(k); break;
      default: break;
    }
  }
  auto s = [](std::string_view v) { return std::string(v); };

  std::optional<std::string_view> main_name;
  // The first of these common names that the record has wins, in this order; otherwise the first
  // string field is used, then the first field.
  for (std::string_view preferred : {"name", "title", "label", "id", "key", "username", "email"})
    if (std::find(names.begin(), names.end(), preferred) != names.end()) {
      main_name = preferred;
      break;
    }
  if (!main_name && !strings.empty()) main_name = strings[0];
  if (!main_name && !names.empty()) main_name = names[0];
  if (main_name)
    add(list, "All " + s(*main_name), "[.[] | " + jq_field(*main_name) + "]",
        "Extract \"" + s(*main_name) + "\" from every item");

  int extra = 0;
  // At most two further string fields get their own extract entry, skipping the main name.
  for (std::string_view t : strings) {
    if (extra == 2) break;
    if (main_name && t == *main_name) continue;
    add(list, "All " + s(t), "[.[] | " + jq_field(t) + "]", "Extract \"" + s(t) + "\" from every item");
    ++extra;
  }

  std::optional<std::string_view> sort_name;
  // Sorting prefers the first number field and falls back to the first string field.
  if (!numbers.empty()) sort_name = numbers[0];
  else if (!strings.empty()) sort_name = strings[0];
  if (sort_name)
    add(list, "Sort by " + s(*sort_name), "sort_by(" + jq_field(*sort_name) + ")", "Sort items by \"" + s(*sort_name) + "\"");

  std::optional<std::string_view> group;
  const std::uint32_t looked = std::min<std::uint32_t>(50, doc.size(array));
  for (std::string_view g : strings) {
    std::set<std::string> distinct;
    for (std::uint32_t i = 0; i < looked; ++i) distinct.insert(distinct_key(doc, doc.child(array, i), g));
    // A string field qualifies when the sample holds more than one distinct value but fewer than
    // 80% of the items looked at. With 50 items that means 2 to 39 distinct values.
    if (distinct.size() > 1 && static_cast<double>(distinct.size()) < 0.8 * looked) {
      group = g;
      break;
    }
  }
  // If no field qualifies, the first string field is used anyway.
  if (!group && !strings.empty()) group = strings[0];
  if (group) {
    add(list, "Group by " + s(*group), "group_by(" + jq_field(*group) + ")", "Group items by \"" + s(*group) + "\"");
    add(list, "Unique " + s(*group), "[.[] | " + jq_field(*group) + "] | unique", "Unique values of \"" + s(*group) + "\"");
  }

  if (!booleans.empty())
    add(list, "Where " + s(booleans[0]), "[.[] | select(" + jq_field(booleans[0]) + " == true)]",
        "Filter where \"" + s(booleans[0]) + "\" is true");
  if (!numbers.empty()) {
    add(list, "Min by " + s(numbers[0]), "min_by(" + jq_field(numbers[0]) + ")", "Item with smallest \"" + s(numbers[0]) + "\"");
    add(list, "Max by " + s(numbers[0]), "max_by(" + jq_field(numbers[0]) + ")", "Item with largest \"" + s(numbers[0]) + "\"");
  }
  if (!arrays.empty())
    add(list, "Flatten " + s(arrays[0]), "[.[] | " + jq_field(arrays[0]) + "[]] | flatten",
        "Flatten nested \"" + s(arrays[0]) + "\" arrays");
  if (names.size() > 2) {
    // Uses jq_pick_name rather than jq_field because a bare key in {…} may not be a jq keyword;
    // the first three fields in record order are taken.
    std::string picked = jq_pick_name(names[0]) + ", " + jq_pick_name(names[1]) + ", " + jq_pick_name(names[2]);
    add(list, "Pick fields", "[.[] | {" + picked + "}]", "Keep only " + picked + " from each item");
  }
}

void array_rules(const Document& doc, NodeId a, std::vector<Suggestion>& list) {
  const std::uint32_t size = doc.size(a);
  add(list, "First", ".[0]", "Get first array element");
  // Last needs two elements and Reverse three, so a one-element array only gets First.
  if (size > 1) add(list, "Last", ".[-1]", "Get last array element");
  if (size > 2) add(list, "Reverse", "reverse", "Reverse the array order");
  // An empty array stops here, before its first element would be read.
  if (size == 0) return;
  Kind first = doc.kind(doc.child(a, 0));
  if (first == Kind::Object) {
    record_rules(doc, a, list);
  } else if (first == Kind::String || first == Kind::Number || first == Kind::True || first == Kind::False) {
    add(list, "Sort", "sort", "Sort array values");
    add(list, "Unique", "unique", "Remove duplicates");
    if (first == Kind::Number) {
      add(list, "Sum", "add", "Sum all numbers");
      add(list, "Min", "min", "Get minimum value");
      add(list, "Max", "max", "Get maximum value");
    }
  }
}

void object_rules(const Document& doc, NodeId o, std::vector<Suggestion>& list) {
  const std::uint32_t size = doc.size(o);
  add(list, "Keys", "keys", "List all " + std::to_string(size) + " keys");
  add(list, "Values", "values", "List all values");
  add(list, "To entries", "to_entries", "Convert to [{key,value}]");
  // Only the first five members get an access entry, shaped by whether the value is an array, an
  // object or a scalar.
  for (std::uint32_t i = 0; i < size && i < 5; ++i) {
    std::string k(doc.key(o, i));
    NodeId v = doc.child(o, i);
    if (doc.kind(v) == Kind::Array) {
      std::string n = std::to_string(doc.size(v));
      add(list, k + " (" + n + ")", jq_field(k), "Access \"" + k + "\" array \u2014 " + n + " items");
    } else if (doc.kind(v) == Kind::Object) {
      add(list, k, jq_field(k) + " | keys", "List keys inside \"" + k + "\"");
    } else {
      add(list, k, jq_field(k), "Access \"" + k + "\"");
    }
  }
  // If the first non-empty array's first item is not an object with members, no nested entry is
  // offered, and later arrays are not tried.
  for (std::uint32_t i = 0; i < size; ++i) {
    NodeId v = doc.child(o, i);
    if (doc.kind(v) != Kind::Array || doc.size(v) == 0) continue;
    NodeId first = doc.child(v, 0);
    if (doc.kind(first) == Kind::Object && doc.size(first) > 0) {
      std::string sname(doc.key(o, i)), f(doc.key(first, 0));
      add(list, sname + " \u2192 " + f, jq_field(sname) + " | [.[] | " + jq_field(f) + "]",
          "Extract \"" + f + "\" from items in \"" + sname + "\"");
      add(list, "Sort " + sname, jq_field(sname) + " | sort_by(" + jq_field(f) + ")", "Sort \"" + sname + "\" items");
    }
    break;  // only the first non-empty array is considered
  }
}

}  // namespace

// Gives a dot and the bare name for identifiers, and a dot followed by the name as a JSON string
// otherwise.
std::string jq_field(std::string_view name) {
  if (identifier(name)) return "." + std::string(name);
  return "." + json_string(name);
}

// Keywords are quoted here too, since jq rejects them as bare names in an object constructor.
std::string jq_pick_name(std::string_view name) {
  if (identifier(name) && !jq_keyword(name)) return std::string(name);
  return json_string(name);
}

std::vector<Suggestion> jq_suggestions(const Document* doc) {
  // A null document, or one without a value, gets the default list.
  if (!doc || !doc->has_value()) return default_jq_list();
  std::vector<Suggestion> list;
  add(list, "Identity", ".", "Return entire input unchanged");
  add(list, "Length", "length", "Count items or keys");
  NodeId root = doc->root();
  // Roots that are neither an array nor an object only get Identity and Length.
  if (doc->kind(root) == Kind::Array) array_rules(*doc, root, list);
  else if (doc->kind(root) == Kind::Object) object_rules(*doc, root, list);
  return list;
}

std::vector<Suggestion> jsonpath_suggestions() {
  return {{"Root", "$", "Select root document"},
          {"All Nodes", "$..*", "Select all descendants"},
          {"All ids", "$..id", "Find every id field"},
          {"First item", "$[0]", "Select first array item"},
          {"Filter active", "$[?(@.active==true)]", "Filter where active is true"},
          {"All names", "$..name", "Find every name field"}};
}

}  // namespace quillon
