/*
 * Checks a data document against a JSON Schema without recursion. Validator keeps an explicit
 * stack of Frames, each applying one compiled schema object to one value. step advances the top
 * frame through its phases until it must apply a subschema, which apply pushes as a new frame, or
 * until it finishes, when finish pops it and hands its outcome to the parent. A frame's Role
 * decides whether a finished child's errors stay, whether its members count as evaluated, or
 * whether it is only a yes/no answer with a first message. The frames share the current path
 * string, the error list, a work budget, per-frame evaluated flags for unevaluated* and a
 * per-resource first-frame table for $dynamicRef.
 */
#include "core/tools/schema/validate.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "core/common/decimal.h"
#include "core/common/text.h"
#include "core/document/kind_name.h"
#include "core/document/write.h"
#include "core/tools/schema/formats.h"
#include "core/tools/schema/schema_keywords.h"
#include "core/tools/schema/schema_set.h"
#include "core/tools/schema/schema_text.h"
#include "core/tools/schema/value_identity.h"

namespace quillon {

namespace {

// Arrays of up to 16 items are compared pair by pair. Larger ones are sorted by value_hash, and
// only items with the same hash are compared with same_value, so two unequal values that share a
// hash are not counted as duplicates.
bool has_duplicates(const Document& doc, NodeId array) {
  const std::uint32_t size = doc.size(array);
  if (size <= 16) {
    for (std::uint32_t i = 1; i < size; ++i)
      for (std::uint32_t j = 0; j < i; ++j)
        if (same_value(doc, doc.child(array, i), doc, doc.child(array, j))) return true;
    return false;
  }
  std::vector<std::pair<std::uint64_t, std::uint32_t>> hashed;
  hashed.reserve(size);
  for (std::uint32_t i = 0; i < size; ++i) hashed.emplace_back(value_hash(doc, doc.child(array, i)), i);
  std::sort(hashed.begin(), hashed.end());
  // Each run [start, end) shares one hash, and every pair inside a run is compared.
  for (std::size_t start = 0; start < hashed.size();) {
    std::size_t end = start + 1;
    while (end < hashed.size() && hashed[end].first == hashed[start].first) ++end;
    for (std::size_t i = start + 1; i < end; ++i)
      for (std::size_t j = start; j < i; ++j)
        if (same_value(doc, doc.child(array, hashed[i].second), doc, doc.child(array, hashed[j].second)))
          return true;
    start = end;
  }
  return false;
}

// Characters (code points); a lone surrogate kept from a \u escape counts as one.
std::size_t code_points(std::string_view text) {
  std::size_t count = 0;
  // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so a character written in
  // two bytes counts once.
  for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// Objects and the boolean schemas; callers here skip any other kind found in a subschema position.
bool is_schema(const Document& doc, NodeId node) {
  Kind kind = doc.kind(node);
  return kind == Kind::Object || kind == Kind::True || kind == Kind::False;
}

// How a finished subschema's outcome reaches the schema that applied it.
enum class Role : std::uint8_t {
  Child,    // a member or element: its errors are the parent's errors
  InPlace,  // the same value ($ref, allOf, then...): errors and evaluated members count
  Capture,  // the same value or a part of it, as a question (anyOf, not, if, contains...)
};

// The steps of one frame, run in this order. step jumps past the array phases or the object phases
// when the value is not of that kind. A phase that applied a subschema is resumed at the same
// phase, with next and sub recording where it stopped.
enum Phase : std::uint8_t {
  kStart,
  kTuple,
  kRest,
  kContains,
  kProperties,
  kAdditional,
  kObjectRules,
  kNames,
  kDependentSchemas,
  kRef,
  kDynamicRef,
  kAllOf,
  kAnyOf,
  kOneOf,
  kNot,
  kIf,
  kThenElse,
  kUnevaluatedItems,
  kUnevaluatedProperties,
  kFinished,
};

// One schema object being applied to one value. Its parent is the frame below
// it on the stack: a frame applies one subschema at a time.
struct Frame {
  const Document* data = nullptr;
  NodeId value = 0;
  SchemaKeywords* keywords = nullptr;
  Role role = Role::Child;
  Phase phase = kStart;
  bool root_like = false;  // the path is "root", whose members are written bare
  // The outcome of the last subschema applied, set by apply, capture_from or finish_immediately
  // before the phase reads it.
  bool child_valid = false;
  bool if_held = false;
  // The length of path_ when the frame was pushed; restore_path cuts back to it after each member
  // or item.
  std::uint32_t path_length = 0;
  // The size of errors_ at push; finish treats every error added after it as this frame's.
  std::size_t error_start = 0;
  // Cursors that the phases share. next is the member, item or branch index. sub marks a child
  // whose result is pending; in kProperties it tells which pattern comes next, 1 being the
  // member's own schema. count counts matches, and in kNames it holds the index of the names
  // document.
  std::uint32_t next = 0, sub = 0, count = 0;
  // The first two matching anyOf/oneOf branches, for the message naming both matches.
  std::int64_t matched[2] = {-1, -1};
  std::string child_error;  // a captured child's first error
  std::string notes;        // anyOf/oneOf: the first error of each failed branch
  std::vector<bool> evaluated;  // members or items some keyword applied to (unevaluated*)
};

// Each failed branch's error is cut by utf16_prefix to kNoteLength, with an ellipsis when cut;
// beyond kNotedBranches, branches are summed up as a count.
constexpr std::size_t kNoteLength = 160;
constexpr std::size_t kNotedBranches = 8;

class Validator {
 public:
  Validator(const Document& schema, const ValidationOptions& options) : set_(schema), options_(options) {
    // Evaluated flags are kept only under Draft 2020 when the schema set reports unevaluated* use
    // at construction; otherwise frames carry no flags and mark does nothing.
    tracking_ = set_.draft() == SchemaDraft::Draft2020 && set_.uses_unevaluated();
  }

  std::vector<ValidationError> run(const Document& data, NodeId value, NodeId schema) {
    path_ = "root";
    // The budget grows with the data: a fixed base plus a share for each data node. Each call to
    // apply spends one unit.
    budget_ = kValidationBudgetBase + kValidationBudgetPerValue * data.node_count();
    const Document& schema_doc = set_.doc(0);
    Kind kind = schema_doc.kind(schema);
    // A root false schema rejects everything and a non-object root passes everything; neither
    // needs a frame.
    if (kind == Kind::False) return {{"root", std::string(kFalseSchemaMessage)}};
    if (kind != Kind::Object) return {};  // arrays and other non-objects impose nothing
    push(&data, value, set_.keywords(SchemaAt{0, schema}), Role::Child);
    while (!stack_.empty() && !stopped_) step();
    if (stopped_) {
      // Errors of half-asked questions (anyOf branches...) would mislead.
      std::size_t keep = errors_.size();
      // Only errors from the oldest unfinished Capture frame upward are dropped. Errors recorded
      // before that frame stay, and the stop message follows them.
      for (const Frame& f : stack_)
        if (f.role == Role::Capture) keep = std::min(keep, f.error_start);
      errors_.resize(keep);
      errors_.push_back({"root", "Validation stopped after " + std::to_string(budget_) +
                                     " checks: the schema applies its subschemas too many times for this data"});
    }
    return std::move(errors_);
  }

 private:
  static constexpr std::string_view kFalseSchemaMessage = "No value is allowed here";

  // --- paths and errors -------------------------------------------------

  void restore_path(const Frame& f) {
    // A frame pushed at "root" goes back to exactly "root", because its members replace the path
    // instead of extending it.
    if (f.root_like) path_.assign("root");
    else path_.resize(f.path_length);
  }
  void enter_item(std::uint32_t i) {
    path_ += '[';
    path_ += std::to_string(i);
    path_ += ']';
  }
  void enter_member(bool root_like, std::string_view key) {
    // At the root a member path is the bare key, so key "name" gives "name" rather than
    // "root.name"; deeper, it gives "parent.name". Items always append "[i]", for example
    // "root[0]".
    if (root_like) path_.assign(key);
    else (path_ += '.') += key;
  }

  void error(std::string message) { errors_.push_back(ValidationError{path_, std::move(message)}); }

  void error_with_number(const Document& schema, std::string_view before, NodeId number,
                         std::string_view after = {}) {
    std::string message(before);
    append_number(message, schema, number);
    message += after;
    error(std::move(message));
  }

  // --- one value against the keywords that apply no other schema ---------

  static int compare_to(const Document& data, NodeId value, const Document& schema, NodeId limit) {
    // Both numbers are passed with their source text to compare_numbers. A negative, zero or
    // positive result means the data is below, at or above the limit.
    return compare_numbers(data.number(value), data.number_source(value), schema.number(limit),
                           schema.number_source(limit));
  }

  static bool type_matches(const SchemaKeywords& k, const Document& data, NodeId v) {
    switch (data.kind(v)) {
      case Kind::Null: return k.type_mask & kTypeNull;
      case Kind::False:
      case Kind::True: return k.type_mask & kTypeBoolean;
      case Kind::String: return k.type_mask & kTypeString;
      case Kind::Array: return k.type_mask & kTypeArray;
      case Kind::Object: return k.type_mask & kTypeObject;
      case Kind::Number:
        if (k.type_mask & kTypeNumber) return true;
        // "integer" without "number" accepts a number only when number_is_integer holds for its
        // value and source.
        return (k.type_mask & kTypeInteger) && number_is_integer(data.number(v), data.number_source(v));
    }
    return false;
  }

  void test_string(SchemaKeywords& k, const Document& schema, std::string_view text) {
    if (k.min_length || k.max_length) {
      // Lengths count code points and are compared as doubles against the schema's numbers.
      const double length = static_cast<double>(code_points(text));
      if (k.min_length && length < schema.number(*k.min_length))
        error_with_number(schema, "String length must be >= ", *k.min_length);
      if (k.max_length && length > schema.number(*k.max_length))
        error_with_number(schema, "String length must be <= ", *k.max_length);
    }
    if (k.pattern) {
      std::string_view pattern = schema.string(*k.pattern);
      // The pattern is compiled once per keywords object and cached, failure included; a pattern
      // that failed to compile reports an error for every string tested.
      if (!k.pattern_compiled) {
        k.regex = SchemaPattern::compile(pattern);
        k.pattern_compiled = true;
      }
      if (!k.regex) {
        error("Invalid regex pattern in schema");
      } else {
        switch (k.regex->search(text)) {
          case PatternMatch::Match: break;
          case PatternMatch::NoMatch: error("String must match pattern " + std::string(pattern)); break;
          case PatternMatch::TooComplex: error(too_complex(pattern)); break;
        }
      }
    }
    if (k.format && options_.check_formats) {
      std::string_view format = schema.string(*k.format);
      // An empty result from check_format passes; only a result that says the format does not hold
      // adds an error.
      if (auto holds = check_format(format, text); holds && !*holds)
        error("String must be a valid " + std::string(format));
    }
  }

  static std::string too_complex(std::string_view pattern) {
    return "Pattern " + std::string(pattern) + " is too complex to check against this string";
  }

  void test_number(const SchemaKeywords& k, const Document& schema, const Document& data, NodeId v) {
    // Each bound is checked on its own, so one value can collect several messages.
    if (k.minimum && compare_to(data, v, schema, *k.minimum) < 0)
      error_with_number(schema, "Value must be >= ", *k.minimum);
    if (k.maximum && compare_to(data, v, schema, *k.maximum) > 0)
      error_with_number(schema, "Value must be <= ", *k.maximum);
    if (k.exclusive_minimum && compare_to(data, v, schema, *k.exclusive_minimum) <= 0)
      error_with_number(schema, "Value must be > ", *k.exclusive_minimum);
    if (k.exclusive_maximum && compare_to(data, v, schema, *k.exclusive_maximum) >= 0)
      error_with_number(schema, "Value must be < ", *k.exclusive_maximum);
    if (k.multiple_of && !number_is_multiple_of(data.number(v), data.number_source(v), schema.number(*k.multiple_of),
                                                schema.number_source(*k.multiple_of)))
      error_with_number(schema, "Value must be a multiple of ", *k.multiple_of);
  }

  // The rules that need no other schema, in the screen's order. False when
  // the type failed: nothing more is tested at this value or below it.
  bool test_own(SchemaKeywords& k, const Document& data, NodeId v) {
    const Document& schema = set_.doc(k.doc);
    // A type failure stops test_own at once: enum, const and the kind-specific rules are skipped,
    // and step finishes the frame without applying any subschema.
    if (k.has_type && !type_matches(k, data, v)) {
      std::string message = "Expected type " + k.type_names + ", got ";
      message += kind_name(data.kind(v));
      error(std::move(message));
      return false;
    }
    if (k.enum_values) {
      bool found = false;
      // The search stops at the first equal enum value; same_value compares across the data and
      // schema documents.
      for (std::uint32_t i = 0; i < schema.size(*k.enum_values) && !found; ++i)
        found = same_value(data, v, schema, schema.child(*k.enum_values, i));
      if (!found) error(k.enum_message);
    }
    if (k.const_value && !same_value(data, v, schema, *k.const_value)) error(k.const_message);
    switch (data.kind(v)) {
      case Kind::String: test_string(k, schema, data.string(v)); break;
      case Kind::Number: test_number(k, schema, data, v); break;
      case Kind::Array: {
        const double size = data.size(v);
        if (k.min_items && size < schema.number(*k.min_items))
          error_with_number(schema, "Array must have >= ", *k.min_items, " items");
        if (k.max_items && size > schema.number(*k.max_items))
          error_with_number(schema, "Array must have <= ", *k.max_items, " items");
        if (k.unique_items && has_duplicates(data, v)) error("Array items must be unique");
        break;
      }
      case Kind::Object:
        if (k.required) {
          for (std::uint32_t i = 0; i < schema.size(*k.required); ++i) {
            NodeId name = schema.child(*k.required, i);
            // A required entry that is not a string is ignored.
            if (schema.kind(name) != Kind::String) continue;
            if (!data.find(v, schema.string(name))) {
              std::string message = "Missing required property \"";
              message += schema.string(name);
              message += '"';
              error(std::move(message));
            }
          }
        }
        break;
      default: break;
    }
    return true;
  }

  // --- applying subschemas -----------------------------------------------

  void push(const Document* data, NodeId value, SchemaKeywords& k, Role role) {
    Frame f;
    f.data = data;
    f.value = value;
    f.keywords = &k;
    f.role = role;
    // root_like is taken from the path at push time, so a frame whose value sits at "root" writes
    // its members bare.
    f.root_like = path_ == "root";
    f.path_length = static_cast<std::uint32_t>(path_.size());
    f.error_start = errors_.size();
    // One flag for each member or item, and only when tracking is on and the value is an array or
    // an object.
    if (tracking_ && data->is_container(value)) f.evaluated.assign(data->size(value), false);
    if (set_.has_dynamic_anchors()) {
      // The dynamic scope: where on the stack each schema resource was first entered.
      if (first_frame_.size() < set_.resource_count()) first_frame_.resize(set_.resource_count(), kAbsent);
      // Only the first entry is recorded. A resource entered again higher on the stack keeps its
      // lower index, which is what makes it the outermost one for $dynamicRef; finish clears the
      // entry when that frame pops.
      if (first_frame_[k.resource] == kAbsent) first_frame_[k.resource] = static_cast<std::uint32_t>(stack_.size());
    }
    stack_.push_back(std::move(f));
  }

  // Starts applying `schema` (a node of `doc`) to data[value] at the current
  // path, for the frame on top. True when a frame was pushed: the caller
  // returns and is resumed when it finishes. Otherwise the outcome is already
  // in the caller's child_valid / child_error.
  bool apply(const Document* data, NodeId value, std::uint16_t doc, NodeId schema, Role role,
             std::string_view via = {}) {
    // Over budget: stopped_ is set and true is returned, so every caller returns at once and run's
    // loop ends.
    if (++applications_ > budget_) {
      stopped_ = true;
      return true;
    }
    const std::size_t caller = stack_.size() - 1;
    const Document& schema_doc = set_.doc(doc);
    Kind kind = schema_doc.kind(schema);
    // Boolean schemas need no frame: true passes, and false records its message either as an error
    // or as the captured error.
    if (kind != Kind::Object) {
      const bool valid = kind != Kind::False;
      if (!valid) {
        if (role == Role::Capture) stack_[caller].child_error = kFalseSchemaMessage;
        else error(std::string(kFalseSchemaMessage));
      }
      stack_[caller].child_valid = valid;
      return false;
    }
    SchemaKeywords& k = set_.keywords(SchemaAt{doc, schema});
    // Walks down the stack over frames on the same value. The walk stops at a frame on another
    // value, or after checking the nearest Child frame, below which the value differs. Example:
    // {"$ref":"#"} at the root applies the root schema to the root value in place, finds the root
    // frame and reports a cycle.
    if (role != Role::Child) {
      // The same schema applied again to the same value, without stepping
      // into a member or element, would never end.
      for (std::size_t i = stack_.size(); i-- > 0;) {
        const Frame& f = stack_[i];
        if (f.value != value || f.data != data) break;
        if (f.keywords == &k) {
          std::string message = "Schema reference cycle: ";
          message += via.empty() ? "a subschema" : via;
          message += " applies the same schema to the same value again";
          finish_immediately(caller, role, std::move(message));
          return false;
        }
        if (f.role == Role::Child) break;
      }
    }
    // A scalar under keywords marked leaf skips the stack: test_own runs here and capture_from
    // turns its errors into the caller's outcome.
    if (k.leaf && !data->is_container(value)) {
      // A scalar against keywords of its own: tested at once.
      const std::size_t start = errors_.size();
      test_own(k, *data, value);
      capture_from(caller, start, role);
      return false;
    }
    push(data, value, k, role);
    return true;
  }

  void finish_immediately(std::size_t caller, Role role, std::string message) {
    if (role == Role::Capture) {
      stack_[caller].child_error = std::move(message);
    } else {
      error(std::move(message));
    }
    stack_[caller].child_valid = false;
  }

  // The outcome of errors added since `start`, for the frame at `caller`.
  void capture_from(std::size_t caller, std::size_t start, Role role) {
    // child_valid is whether any error was added since start. For a Capture, the first such error
    // becomes child_error, prefixed by its path when that differs from the current one (as in
    // "root.a: Expected type ..."), and all errors since start are removed. Child and InPlace keep
    // theirs.
    Frame& f = stack_[caller];
    f.child_valid = errors_.size() == start;
    if (role != Role::Capture || f.child_valid) return;
    const ValidationError& first = errors_[start];
    f.child_error.clear();
    if (first.path != path_) (f.child_error += first.path) += ": ";
    f.child_error += first.message;
    errors_.resize(start);
  }

  void finish() {
    // The frame is moved out before the pop so that its evaluated flags can still be merged into
    // the parent.
    Frame done = std::move(stack_.back());
    stack_.pop_back();
    // The resource leaves the dynamic scope only if this frame is the one that first entered it.
    if (!first_frame_.empty() && first_frame_[done.keywords->resource] == stack_.size())
      first_frame_[done.keywords->resource] = kAbsent;
    if (stack_.empty()) return;
    // The parent's path is restored before capture_from, so a child error at a deeper path carries
    // that path in child_error.
    restore_path(stack_.back());
    Frame& parent = stack_.back();
    capture_from(stack_.size() - 1, done.error_start, done.role);
    // A failed in-place subschema fails this one too, so its members may as
    // well count as seen: that keeps one fault from showing as two.
    const bool merge = done.role == Role::InPlace || (done.role == Role::Capture && parent.child_valid &&
                                                      parent.phase != kNot);
    // Flags are merged only for the same value in the same data with equal sizes. A Capture merges
    // only when it passed and the parent is not in kNot, so members matched inside not never count
    // as evaluated.
    if (tracking_ && merge &&
        parent.value == done.value && parent.data == done.data && parent.evaluated.size() == done.evaluated.size()) {
      for (std::size_t i = 0; i < done.evaluated.size(); ++i)
        if (done.evaluated[i]) parent.evaluated[i] = true;
    }
  }

  void mark(Frame& f, std::uint32_t i) {
    if (!f.evaluated.empty()) f.evaluated[i] = true;
  }

  void note_branch(Frame& f, std::string_view keyword, std::uint32_t index) {
    // Once anyOf has a match its notes are never shown, so no more are kept.
    if (f.count > 0 && f.phase == kAnyOf) return;  // anyOf holds: the notes are not shown
    // Notes are joined by '\x1f', so noted is the number of notes kept minus one. Once it reaches
    // kNotedBranches, a bare separator is added and later failures are not noted.
    std::size_t noted = static_cast<std::size_t>(std::count(f.notes.begin(), f.notes.end(), '\x1f'));
    if (noted > kNotedBranches) return;
    if (!f.notes.empty()) f.notes += '\x1f';
    if (noted == kNotedBranches) return;  // the marker alone says "more"
    f.notes += keyword;
    f.notes += '[' + std::to_string(index) + "]: ";
    std::string_view error = f.child_error;
    std::string_view clamped = utf16_prefix(error, kNoteLength);
    f.notes += clamped;
    if (clamped.size() < error.size()) f.notes += "\xE2\x80\xA6";  // …
  }

  // Splits the notes at '\x1f' and lists up to kNotedBranches of them, then "and N more" with N
  // being branches minus kNotedBranches. Example: ten failed anyOf branches give eight notes, then
  // "; and 2 more".
  std::string branch_message(std::string_view head, const Frame& f, std::uint32_t branches) {
    std::string message(head);
    message += " (";
    std::size_t shown = 0, start = 0;
    while (start <= f.notes.size()) {
      std::size_t end = f.notes.find('\x1f', start);
      if (end == std::string::npos) end = f.notes.size();
      if (shown == kNotedBranches) {
        message += "; and " + std::to_string(branches - kNotedBranches) + " more";
        break;
      }
      if (shown) message += "; ";
      message.append(f.notes, start, end - start);
      ++shown;
      start = end + 1;
      if (end == f.notes.size()) break;
    }
    message += ')';
    return message;
  }

  // Compiles the pattern on first use and caches it in p. A pattern that cannot compile sets bad
  // and counts as no match; one too complex for this key records an error and also counts as no
  // match.
  bool pattern_property_matches(SchemaKeywords& k, PatternProperty& p, std::string_view key, bool& bad) {
    const Document& schema = set_.doc(k.doc);
    std::string_view pattern = schema.key(k.pattern_properties_node, p.index);
    if (!p.compiled) {
      p.regex = SchemaPattern::compile(pattern);
      p.compiled = true;
    }
    if (!p.regex) {
      bad = true;
      return false;
    }
    switch (p.regex->search(key)) {
      case PatternMatch::Match: return true;
      case PatternMatch::NoMatch: return false;
      case PatternMatch::TooComplex: error(too_complex(pattern)); return false;
    }
    return false;
  }

  bool matches_any_pattern(SchemaKeywords& k, std::string_view key) {
    // The bad flag is dropped here: a broken pattern simply does not claim the key.
    bool bad = false;
    for (auto& p : k.pattern_properties)
      if (pattern_property_matches(k, p, key, bad)) return true;
    return false;
  }

  const ResolvedRef& resolved(SchemaKeywords& k, bool dynamic) {
    ResolvedRef& slot = dynamic ? k.dynamic_ref_target : k.ref_target;
    // Resolution runs once per keywords object and is cached in the slot, failures included, so a
    // bad reference gives the same message each time it is reached.
    if (!slot.done) {
      const Document& schema = set_.doc(k.doc);
      slot = set_.resolve(SchemaAt{k.doc, k.node}, dynamic ? "$dynamicRef" : "$ref",
                          schema.string(dynamic ? *k.dynamic_ref : *k.ref));
    }
    return slot;
  }

  // $dynamicRef: when it lands on a $dynamicAnchor, the outermost schema
  // resource on the way here that declares the same anchor wins.
  SchemaAt dynamic_target(SchemaKeywords& k, SchemaAt initial) {
    const Document& schema = set_.doc(k.doc);
    std::string_view reference = schema.string(*k.dynamic_ref);
    auto hash = reference.find('#');
    // Only a plain-name fragment takes part. No '#', an empty name or a JSON pointer fragment keep
    // the statically resolved target, and so does a target that does not declare the same
    // $dynamicAnchor.
    if (hash == std::string_view::npos) return initial;
    std::string_view name = reference.substr(hash + 1);
    if (name.empty() || name[0] == '/') return initial;
    const Document& target_doc = set_.doc(initial.doc);
    auto declared = target_doc.find(initial.node, "$dynamicAnchor");
    if (!declared || target_doc.kind(*declared) != Kind::String || target_doc.string(*declared) != name)
      return initial;
    std::optional<SchemaAt> outermost;
    std::uint32_t depth = kAbsent;
    // Among the resources in the dynamic scope, the one entered lowest on the stack that declares
    // the anchor wins. Entries that are kAbsent fail the test against depth from the start.
    for (std::uint32_t r = 0; r < first_frame_.size(); ++r) {
      if (first_frame_[r] >= depth) continue;
      if (auto anchor = set_.dynamic_anchor(r, name)) {
        outermost = anchor;
        depth = first_frame_[r];
      }
    }
    return outermost.value_or(initial);
  }

  // Runs the frame on top until it applies a subschema or finishes.
  void step() {
    restore_path(stack_.back());
    // Moves from phase to phase with continue, and returns only when apply pushed a frame, which
    // resumes this frame later, or through finish.
    for (;;) {
      Frame& f = stack_.back();
      SchemaKeywords& k = *f.keywords;
      const Document& data = *f.data;
      const Document& schema = set_.doc(k.doc);
      const NodeId v = f.value;
      const Kind kind = data.kind(v);
      switch (f.phase) {
        case kStart:
          if (!test_own(k, data, v)) return finish();
          // Scalars go straight to the applicators on the value itself.
          f.phase = kind == Kind::Array ? kTuple : kind == Kind::Object ? kProperties : kRef;
          continue;

        // Arrays.
        case kTuple: {
          // Only positions with both a tuple schema and an item are applied; next carries over
          // into kRest, so the rest starts after the tuple.
          const std::uint32_t n = k.tuple ? std::min(schema.size(*k.tuple), data.size(v)) : 0;
          while (f.next < n) {
            const std::uint32_t i = f.next++;
            mark(f, i);
            enter_item(i);
            if (apply(&data, data.child(v, i), k.doc, schema.child(*k.tuple, i), Role::Child)) return;
            restore_path(f);
          }
          f.phase = kRest;
          continue;
        }
        case kRest: {
          const std::uint32_t size = data.size(v);
          // A false rest schema gives one count error instead of one error per extra item.
          // Example: with a two-item tuple and five items, the message is "Array must have <= 2
          // items".
          if (k.rest_items && f.next < size) {
            if (schema.kind(*k.rest_items) == Kind::False) {
              error("Array must have <= " + std::to_string(f.next) + " items");
            } else {
              while (f.next < size) {
                const std::uint32_t i = f.next++;
                mark(f, i);
                enter_item(i);
                if (apply(&data, data.child(v, i), k.doc, *k.rest_items, Role::Child)) return;
                restore_path(f);
              }
            }
          }
          f.phase = kContains;
          f.next = 0;
          continue;
        }
        case kContains: {
          if (!k.contains) {
            f.phase = kRef;
            continue;
          }
          const std::uint32_t size = data.size(v);
          std::uint32_t& i = f.next;
          // A resumed child: its outcome is in child_valid.
          if (f.sub) {
            f.sub = 0;
            if (f.child_valid) {
              ++f.count;
              mark(f, i - 1);
            }
          }
          const bool has_max = k.max_contains.has_value();
          const double min = k.min_contains ? schema.number(*k.min_contains) : 1;
          // Checking stops once the minimum is met, unless maxContains needs the full count or
          // tracking needs every matching item marked. Without minContains the minimum is 1.
          while (i < size && (tracking_ || has_max || f.count < min)) {
            const std::uint32_t at = i++;
            f.sub = 1;
            if (apply(&data, data.child(v, at), k.doc, *k.contains, Role::Capture)) return;
            f.sub = 0;
            if (f.child_valid) {
              ++f.count;
              mark(f, at);
            }
          }
          if (f.count < min) {
            if (k.min_contains) error_with_number(schema, "Array must contain >= ", *k.min_contains,
                                                  " items matching contains");
            else error("Array must contain an item matching contains");
          }
          if (has_max && f.count > schema.number(*k.max_contains))
            error_with_number(schema, "Array must contain <= ", *k.max_contains, " items matching contains");
          f.phase = kRef;
          f.next = f.count = 0;
          continue;
        }

        // Objects.
        case kProperties: {
          const std::uint32_t size = data.size(v);
          // For each member, sub 0 means its properties schema is still to apply, and sub n > 0
          // means pattern n - 1 is next. Both survive a suspension, so a member resumes where it
          // stopped; its properties schema and several patterns can all apply to it.
          while (f.next < size) {
            const std::uint32_t i = f.next;
            std::string_view key = data.key(v, i);
            if (f.sub == 0) {
              f.sub = 1;
              if (auto member = property_schema(schema, k, key); member && is_schema(schema, *member)) {
                mark(f, i);
                enter_member(f.root_like, key);
                if (apply(&data, data.child(v, i), k.doc, *member, Role::Child)) return;
                restore_path(f);
              }
            }
            while (f.sub - 1 < k.pattern_properties.size()) {
              PatternProperty& p = k.pattern_properties[f.sub - 1];
              ++f.sub;
              bool bad = false;
              if (pattern_property_matches(k, p, key, bad)) {
                mark(f, i);
                enter_member(f.root_like, key);
                if (apply(&data, data.child(v, i), k.doc, p.schema, Role::Child)) return;
                restore_path(f);
              } else if (bad && i == 0) {
                error("Invalid regex pattern in schema");
              }
            }
            ++f.next;
            f.sub = 0;
          }
          f.phase = kAdditional;
          f.next = 0;
          continue;
        }
        case kAdditional: {
          const std::uint32_t size = data.size(v);
          if (k.additional) {
            while (f.next < size) {
              const std::uint32_t i = f.next++;
              std::string_view key = data.key(v, i);
              // Members claimed by properties or by any pattern are left alone; every other member
              // is marked evaluated even when it is rejected.
              if (property_schema(schema, k, key) || matches_any_pattern(k, key)) continue;
              mark(f, i);
              // With no_additional set, each extra key gets its own error and no subschema is
              // applied.
              if (k.no_additional) {
                std::string message = "Additional property \"";
                message += key;
                message += "\" is not allowed";
                error(std::move(message));
                continue;
              }
              enter_member(f.root_like, key);
              if (apply(&data, data.child(v, i), k.doc, *k.additional, Role::Child)) return;
              restore_path(f);
            }
          }
          f.phase = kObjectRules;
          f.next = 0;
          continue;
        }
        case kObjectRules: {
          const std::uint32_t size = data.size(v);
          if (k.min_properties && size < schema.number(*k.min_properties))
            error_with_number(schema, "Object must have >= ", *k.min_properties, " properties");
          if (k.max_properties && size > schema.number(*k.max_properties))
            error_with_number(schema, "Object must have <= ", *k.max_properties, " properties");
          if (k.dependent_required) {
            const NodeId deps = *k.dependent_required;
            for (std::uint32_t d = 0; d < schema.size(deps); ++d) {
              NodeId names = schema.child(deps, d);
              // An entry is checked only when its value is an array and its key is present in the
              // data; names in it that are not strings are skipped.
              if (schema.kind(names) != Kind::Array || !data.find(v, schema.key(deps, d))) continue;
              for (std::uint32_t n = 0; n < schema.size(names); ++n) {
                NodeId name = schema.child(names, n);
                if (schema.kind(name) != Kind::String || data.find(v, schema.string(name))) continue;
                std::string message = "Missing property \"";
                message += schema.string(name);
                message += "\", required when \"";
                message += schema.key(deps, d);
                message += "\" is present";
                error(std::move(message));
              }
            }
          }
          f.phase = kNames;
          continue;
        }
        case kNames: {
          if (!k.property_names) {
            f.phase = kDependentSchemas;
            continue;
          }
          // The member names are built once into an array document of strings and stored in
          // name_docs_. It is a deque, so documents already stored stay in place while later ones
          // are added. count holds the index while the phase runs.
          if (f.next == 0 && f.sub == 0) {
            DocumentBuilder names;
            names.begin_array();
            for (std::uint32_t i = 0; i < data.size(v); ++i) names.string(data.key(v, i));
            names.end_array();
            name_docs_.push_back(names.finish());
            f.count = static_cast<std::uint32_t>(name_docs_.size() - 1);
          }
          const Document& names = name_docs_[f.count];
          const std::uint32_t size = data.size(v);
          // The loop runs while names remain or a captured result is pending. Each failure becomes
          // one error at the object's path, quoting the name and the child's first error.
          while (f.next < size || f.sub) {
            if (f.sub) {
              f.sub = 0;
              if (!f.child_valid)
                error("Property name \"" + std::string(data.key(v, f.next - 1)) + "\" is invalid: " + f.child_error);
              continue;
            }
            const std::uint32_t i = f.next++;
            f.sub = 1;
            if (apply(&names, names.child(names.root(), i), k.doc, *k.property_names, Role::Capture)) return;
          }
          f.phase = kDependentSchemas;
          f.next = f.count = 0;
          continue;
        }
        case kDependentSchemas: {
          if (k.dependent_schemas) {
            const NodeId deps = *k.dependent_schemas;
            while (f.next < schema.size(deps)) {
              const std::uint32_t d = f.next++;
              NodeId dependent = schema.child(deps, d);
              // A dependent schema applies in place to the whole object, and only when its key is
              // present.
              if (!is_schema(schema, dependent) || !data.find(v, schema.key(deps, d))) continue;
              if (apply(&data, v, k.doc, dependent, Role::InPlace, "dependentSchemas")) return;
            }
          }
          f.phase = kRef;
          f.next = 0;
          continue;
        }

        // Applicators on the value itself.
        case kRef:
        case kDynamicRef: {
          const bool dynamic = f.phase == kDynamicRef;
          // The phase advances before anything is applied, so a resumed frame does not apply the
          // same reference twice.
          f.phase = dynamic ? kAllOf : kDynamicRef;
          if (!(dynamic ? k.dynamic_ref : k.ref)) continue;
          const ResolvedRef& target = resolved(k, dynamic);
          // An unresolvable reference is an error at this path; the rest of the schema still runs.
          if (!target.ok) {
            error(target.message);
            continue;
          }
          SchemaAt at = dynamic ? dynamic_target(k, target.target) : target.target;
          std::string via = dynamic ? "$dynamicRef \"" : "$ref \"";
          via += schema.string(dynamic ? *k.dynamic_ref : *k.ref);
          via += '"';
          if (apply(&data, v, at.doc, at.node, Role::InPlace, via)) return;
          continue;
        }
        case kAllOf: {
          if (k.all_of) {
            while (f.next < schema.size(*k.all_of)) {
              const std::uint32_t i = f.next++;
              if (apply(&data, v, k.doc, schema.child(*k.all_of, i), Role::InPlace, "allOf")) return;
            }
          }
          f.phase = kAnyOf;
          f.next = 0;
          continue;
        }
        case kAnyOf:
        case kOneOf: {
          const bool any = f.phase == kAnyOf;
          const std::optional<NodeId>& list = any ? k.any_of : k.one_of;
          if (list) {
            const std::string_view word = any ? "anyOf" : "oneOf";
            const std::uint32_t size = schema.size(*list);
            if (f.sub) {
              f.sub = 0;
              branch_done(f, word, f.next - 1);
            }
            // Without tracking, anyOf stops at its first match and oneOf at its second. With
            // tracking, every branch runs so that all matching branches mark their members.
            while (f.next < size && (tracking_ || !(any ? f.count > 0 : f.count > 1))) {
              const std::uint32_t i = f.next++;
              f.sub = 1;
              if (apply(&data, v, k.doc, schema.child(*list, i), Role::Capture, word)) return;
              f.sub = 0;
              branch_done(f, word, i);
            }
            // A count of 0 lists the noted failures of the branches; two or more oneOf matches
            // name the first two that matched.
            if (f.count == 0) {
              error(branch_message(any ? "Value must match at least one schema in anyOf"
                                       : "Value must match exactly one schema in oneOf",
                                   f, size));
            } else if (!any && f.count > 1) {
              error("Value must match exactly one schema in oneOf, but matches oneOf[" +
                    std::to_string(f.matched[0]) + "] and oneOf[" + std::to_string(f.matched[1]) + "]");
            }
          }
          // Cursors, notes and matches are cleared so that oneOf and the later phases start fresh.
          f.phase = any ? kOneOf : kNot;
          f.next = f.count = 0;
          f.notes.clear();
          f.matched[0] = f.matched[1] = -1;
          continue;
        }
        case kNot: {
          if (k.not_schema) {
            // The result of not is read on resume, or inline when apply decided at once; in both
            // cases the captured outcome is in child_valid.
            if (f.sub) {
              f.sub = 0;
              if (f.child_valid) error("Value must not match the schema in not");
            } else {
              f.sub = 1;
              if (apply(&data, v, k.doc, *k.not_schema, Role::Capture, "not")) return;
              f.sub = 0;
              if (f.child_valid) error("Value must not match the schema in not");
            }
          }
          f.phase = kIf;
          continue;
        }
        case kIf: {
          if (k.if_schema) {
            if (f.sub) {
              f.sub = 0;
              f.if_held = f.child_valid;
            } else {
              f.sub = 1;
              if (apply(&data, v, k.doc, *k.if_schema, Role::Capture, "if")) return;
              f.sub = 0;
              f.if_held = f.child_valid;
            }
          }
          f.phase = kThenElse;
          continue;
        }
        case kThenElse: {
          // The phase advances first so that the then or else child runs only once; without if,
          // then and else are ignored.
          f.phase = kUnevaluatedItems;
          if (k.if_schema) {
            const std::optional<NodeId>& branch = f.if_held ? k.then_schema : k.else_schema;
            if (branch && apply(&data, v, k.doc, *branch, Role::InPlace, f.if_held ? "then" : "else")) return;
          }
          continue;
        }
        case kUnevaluatedItems:
        case kUnevaluatedProperties: {
          const bool items = f.phase == kUnevaluatedItems;
          const std::optional<NodeId>& rest = items ? k.unevaluated_items : k.unevaluated_properties;
          // Runs only when tracking is on. Each member or item not marked by an earlier keyword or
          // a merged child is handled here and then marked.
          if (rest && tracking_ && kind == (items ? Kind::Array : Kind::Object)) {
            const std::uint32_t size = data.size(v);
            while (f.next < size) {
              const std::uint32_t i = f.next++;
              if (f.evaluated[i]) continue;
              f.evaluated[i] = true;
              // A false schema rejects each unevaluated member by name or item by index; any other
              // schema is applied to each one as a Child.
              if (schema.kind(*rest) == Kind::False) {
                if (items) error("Unevaluated item " + std::to_string(i) + " is not allowed");
                else error("Unevaluated property \"" + std::string(data.key(v, i)) + "\" is not allowed");
                continue;
              }
              if (items) enter_item(i);
              else enter_member(f.root_like, data.key(v, i));
              if (apply(&data, data.child(v, i), k.doc, *rest, Role::Child)) return;
              restore_path(f);
            }
          }
          f.phase = items ? kUnevaluatedProperties : kFinished;
          f.next = 0;
          continue;
        }
        case kFinished:
          return finish();
      }
    }
  }

  // Matches fill matched[0] and matched[1] in order and keep counting past two; failures are noted
  // for the message.
  void branch_done(Frame& f, std::string_view word, std::uint32_t index) {
    if (f.child_valid) {
      if (f.count < 2) f.matched[f.count] = index;
      ++f.count;
    } else {
      note_branch(f, word, index);
    }
  }

  SchemaSet set_;
  ValidationOptions options_;
  bool tracking_ = false;
  bool stopped_ = false;
  std::uint64_t applications_ = 0, budget_ = 0;
  std::string path_;
  std::vector<Frame> stack_;
  std::vector<ValidationError> errors_;
  std::deque<Document> name_docs_;  // object names, as strings for propertyNames
  static constexpr std::uint32_t kAbsent = 0xFFFFFFFF;
  std::vector<std::uint32_t> first_frame_;  // per schema resource: lowest stack index, or kAbsent
};

}  // namespace

std::vector<ValidationError> validate_value(const Document& data, NodeId data_node, const Document& schema,
                                            NodeId schema_node, const ValidationOptions& options) {
  // Each call builds a new Validator, so the schema set and its compiled keywords are not kept
  // between calls.
  return Validator(schema, options).run(data, data_node, schema_node);
}

std::vector<ValidationError> validate_value(const Document& data, const Document& schema,
                                            const ValidationOptions& options) {
  return validate_value(data, data.root(), schema, schema.root(), options);
}

std::optional<ValidationResult> validate_texts(std::string_view data_text, std::string_view schema_text,
                                               const ValidationOptions& options) {
  // A blank text means there is nothing to check, which nullopt tells apart from a result. The
  // data is parsed first, so when both texts are broken only the data error is reported.
  if (is_blank(data_text) || is_blank(schema_text)) return std::nullopt;
  auto data = parse_data_text(data_text);
  if (!data.ok()) return ValidationResult{false, {{"root", std::string(kInvalidDataMessage)}}};
  auto schema = parse_schema_text(schema_text);
  if (!schema.ok()) return ValidationResult{false, {{"schema", std::string(kInvalidSchemaMessage)}}};
  ValidationResult result;
  result.errors = validate_value(data.value(), schema.value(), options);
  result.valid = result.errors.empty();
  return result;
}

}  // namespace quillon
