/*
 * Produces an array of random sample rows that follow a schema. MockGenerator writes each value
 * straight into a DocumentBuilder while a stack of frames tracks the open arrays and objects: run
 * pushes one array frame for the rows, and each step either closes a finished frame or emits one
 * more element or member, which may push a new frame. All randomness comes from one MockRandom
 * seeded by mock_seed_state, strings carry the prefix from mock_profile_prefix, and a count of
 * generated values stops output that grows too large.
 */
#include "core/tools/schema/mock.h"

#include <cmath>
#include <limits>
#include <vector>

#include "core/common/text.h"
#include "core/common/utc_time.h"
#include "core/document/write.h"
#include "core/tools/schema/schema_text.h"

namespace quillon {

namespace {

// begin_array uses this id when `items` is missing or not an object, and generate turns it into a
// string chosen from the member key.
constexpr NodeId kStringItems = std::numeric_limits<NodeId>::max();  // the default item schema {"type":"string"}

// Truncates toward zero and prints without a decimal point, so 42.0 becomes "42".
std::string whole(double value) { return std::to_string(static_cast<long long>(value)); }

// JavaScript's Math.round: ties go towards +infinity.
double round_half_up(double value) {
  double floor = std::floor(value);
  // 2.5 gives 3 and -2.5 gives -2, since floor(-2.5) is -3 and the difference is exactly 0.5.
  return value - floor >= 0.5 ? floor + 1 : floor;
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Copies a value of the schema (an enum member) into the output.
void copy_value(DocumentBuilder& b, const Document& doc, NodeId root) {
  struct Frame {
    NodeId node;
    std::uint32_t next;
  };
  std::vector<Frame> stack;
  auto emit = [&](NodeId n) {
    switch (doc.kind(n)) {
      case Kind::Null: b.null_value(); break;
      case Kind::False: b.boolean(false); break;
      case Kind::True: b.boolean(true); break;
      case Kind::Number: b.number(doc.number(n), doc.number_source(n)); break;
      case Kind::String: b.string(doc.string(n)); break;
      case Kind::Array: b.begin_array(); stack.push_back({n, 0}); break;
      case Kind::Object: b.begin_object(); stack.push_back({n, 0}); break;
    }
  };
  emit(root);
  while (!stack.empty()) {
    Frame& f = stack.back();
    const NodeId n = f.node;
    if (f.next >= doc.size(n)) {
      stack.pop_back();
      if (doc.kind(n) == Kind::Array) b.end_array();
      else b.end_object();
      continue;
    }
    // The index is taken before emit, which may push onto the stack and leave f dangling.
    const std::uint32_t i = f.next++;
    if (doc.kind(n) == Kind::Object) b.key(doc.key(n, i));
    emit(doc.child(n, i));
  }
}

class MockGenerator {
 public:
  MockGenerator(const Document& schema, const MockSettings& settings)
      : schema_(schema), random_(mock_seed_state(settings.seed)), prefix_(mock_profile_prefix(settings.profile)),
        now_ms_(settings.now_ms) {}

  Result<Document> run(NodeId root, std::uint32_t rows) {
    builder_.begin_array();
    stack_.push_back(Frame{false, root, "", rows, 0, 0, std::nullopt});
    while (!stack_.empty()) {
      // Checked before every step; a step generates at most one value, so values_ passes the limit
      // by at most one before the run fails, and the check after the loop covers the last step.
      if (values_ > kMockValueLimit) return Result<Document>::failure(std::string(kMockTooLargeMessage));
      step();
    }
    if (values_ > kMockValueLimit) return Result<Document>::failure(std::string(kMockTooLargeMessage));
    return Result<Document>::success(builder_.finish());
  }

 private:
  struct Frame {
    bool object;
    NodeId schema;         // arrays: the item schema; objects: the object's schema
    std::string_view key;  // arrays: the member key the elements are generated under
    std::uint32_t remaining;  // arrays
    std::uint32_t next;       // objects: next member of `properties`
    NodeId properties;        // objects
    std::optional<NodeId> required;
  };

  std::optional<NodeId> member(NodeId object, std::string_view name) const {
    return schema_.find(object, name);
  }

  bool is_required(const Frame& f, std::string_view key) const {
    if (!f.required) return false;
    for (std::uint32_t i = 0; i < schema_.size(*f.required); ++i) {
      NodeId name = schema_.child(*f.required, i);
      if (schema_.kind(name) == Kind::String && schema_.string(name) == key) return true;
    }
    return false;
  }

  std::string email() {
    std::string out = prefix_ + whole(std::floor(random_.draw() * 10000));
    out += '@';
    out += prefix_;
    out += ".example.com";
    return out;
  }

  void string_value(std::optional<NodeId> format, std::string_view key) {
    if (format && schema_.kind(*format) == Kind::String) {
      std::string_view f = schema_.string(*format);
      if (f == "email") return builder_.string(email());
      if (f == "date-time") {
        // A time draw() × 1e10 milliseconds before now_ms: a draw of 0.5 sets it 5e9 ms, about
        // 57.9 days, back.
        double ms = std::trunc(static_cast<double>(now_ms_) - random_.draw() * 1e10);
        return builder_.string(iso_utc_text(static_cast<std::int64_t>(ms)));
      }
    }
    // The key tests run in order on the lower-cased key, so "userName" and "emailName" both give a
    // name, and "filename" counts as a name too.
    std::string lower = ascii_lower(key);
    if (contains(lower, "name"))
      return builder_.string(prefix_ + "_name_" + whole(std::floor(random_.draw() * 10000)));
    if (contains(lower, "email")) return builder_.string(email());
    if (contains(lower, "role")) {
      static constexpr std::string_view kRoles[] = {"admin", "manager", "member", "viewer"};
      return builder_.string(kRoles[random_.pick(4)]);
    }
    if (contains(lower, "department")) {
      static constexpr std::string_view kDepartments[] = {"engineering", "finance", "sales", "hr"};
      return builder_.string(kDepartments[random_.pick(4)]);
    }
    if (contains(lower, "title"))
      return builder_.string(prefix_ + "_title_" + whole(std::floor(random_.draw() * 1000)));
    builder_.string(prefix_ + "_" + whole(std::floor(random_.draw() * 1000000)));
  }

  void other_value() { builder_.string("value_" + whole(std::floor(random_.draw() * 1000000))); }

  // One value from schema node t under member key `key`.
  void generate(NodeId t, std::string_view key) {
    ++values_;
    if (t == kStringItems) return string_value(std::nullopt, key);
    if (schema_.kind(t) != Kind::Object) return other_value();
    std::optional<NodeId> type = member(t, "type");
    if (type && schema_.kind(*type) == Kind::Array) {
      const std::uint32_t size = schema_.size(*type);
      // A type array picks one entry; if the scaled draw reaches size, the guard leaves type
      // unset, which leads to other_value.
      std::uint32_t index = static_cast<std::uint32_t>(random_.draw() * size);
      type = index < size ? std::optional<NodeId>(schema_.child(*type, index)) : std::nullopt;
    }
    // A non-empty enum wins over type: the value is a copy of one member, of whatever kind.
    if (auto values = member(t, "enum"); values && schema_.kind(*values) == Kind::Array && schema_.size(*values) > 0)
      return copy_value(builder_, schema_, schema_.child(*values, random_.pick(schema_.size(*values))));
    // A missing or non-string type gives an empty name, which falls through to other_value.
    std::string_view name = type && schema_.kind(*type) == Kind::String ? schema_.string(*type) : "";
    if (name == "string") return string_value(member(t, "format"), key);
    if (name == "integer") return builder_.number(std::floor(random_.draw() * 1000));
    // Two decimals: a draw of 0.123456 gives round(12345.6) / 100 = 123.46.
    if (name == "number") return builder_.number(round_half_up(random_.draw() * 1000 * 100) / 100);
    if (name == "boolean") return builder_.boolean(random_.draw() > 0.5);
    if (name == "null") return builder_.null_value();
    if (name == "array") return begin_array(t, key);
    if (name == "object") return begin_object(t);
    other_value();
  }

  void begin_array(NodeId t, std::string_view key) {
    auto items = member(t, "items");
    NodeId item = items && schema_.kind(*items) == Kind::Object ? *items : kStringItems;
    auto min_items = member(t, "minItems"), max_items = member(t, "maxItems");
    // minItems is raised to at least 1 and defaults to 2; maxItems defaults to 5 and never drops
    // below low. With the defaults, a draw of 0.9 gives floor(3.6) + 2 = 5 elements.
    double low = min_items && schema_.kind(*min_items) == Kind::Number ? std::max(1.0, schema_.number(*min_items)) : 2;
    double high = max_items && schema_.kind(*max_items) == Kind::Number ? std::max(low, schema_.number(*max_items)) : 5;
    double length = std::floor(std::floor(random_.draw() * (high - low + 1)) + low);
    // A schema asking for a billion elements must not exhaust memory.
    if (!(length <= static_cast<double>(kMockArrayLimit))) length = static_cast<double>(kMockArrayLimit);
    builder_.begin_array();
    stack_.push_back(Frame{false, item, key, static_cast<std::uint32_t>(length), 0, 0, std::nullopt});
  }

  void begin_object(NodeId t) {
    builder_.begin_object();
    auto properties = member(t, "properties");
    // Without an object `properties` the value is {}.
    if (!properties || schema_.kind(*properties) != Kind::Object) return builder_.end_object();
    auto required = member(t, "required");
    if (required && schema_.kind(*required) != Kind::Array) required.reset();
    stack_.push_back(Frame{true, t, "", 0, 0, *properties, required});
  }

  void step() {
    Frame& f = stack_.back();
    if (!f.object) {
      if (f.remaining == 0) {
        stack_.pop_back();
        return builder_.end_array();
      }
      --f.remaining;
      return generate(f.schema, f.key);  // may reallocate the stack
    }
    if (f.next >= schema_.size(f.properties)) {
      stack_.pop_back();
      return builder_.end_object();
    }
    const std::uint32_t i = f.next++;
    std::string_view key = schema_.key(f.properties, i);
    NodeId member_schema = schema_.child(f.properties, i);
    // Required members are always written; an optional one is kept when the draw exceeds 0.25. The
    // draw happens only for optional members, so changing `required` shifts every later random
    // value.
    if (!is_required(f, key) && !(random_.draw() > 0.25)) return;
    builder_.key(key);
    generate(member_schema, key);
  }

  const Document& schema_;
  MockRandom random_;
  std::string prefix_;
  std::int64_t now_ms_;
  DocumentBuilder builder_;
  std::vector<Frame> stack_;
  std::size_t values_ = 0;
};

}  // namespace

std::uint32_t mock_seed_state(double seed) {
  if (!std::isfinite(seed)) return 1;
  // Non-finite seeds give 1; others are truncated, raised to at least 1 and taken modulo 2^32, so
  // 42.9 gives 42 and 4294967297 gives 1.
  double s = std::max(1.0, std::trunc(seed));
  return static_cast<std::uint32_t>(std::fmod(s, 4294967296.0));
}

std::string mock_profile_prefix(std::string_view profile) {
  // Emptiness is tested before trim, so an all-space profile trims to nothing and ends as
  // "generic" below.
  std::string_view text = trim(profile.empty() ? std::string_view("generic") : profile);
  std::string out;
  bool in_run = false;
  auto keep = [&](char c) {
    out += c;
    in_run = false;
  };
  auto other = [&] {
    // Each run of other characters adds one hyphen, and leading or trailing hyphens are kept:
    // "Sales Team!" gives "sales-team-".
    if (!in_run) out += '-';
    in_run = true;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) keep(static_cast<char>(c));
    else if (c >= 'A' && c <= 'Z') keep(static_cast<char>(c - 'A' + 'a'));
    else if (text.substr(i, 3) == "\xE2\x84\xAA") {  // KELVIN SIGN lower-cases to k
      keep('k');
      i += 2;
    } else if (text.substr(i, 2) == "\xC4\xB0") {  // I WITH DOT ABOVE lower-cases to i and a combining dot
      keep('i');
      other();
      i += 1;
    } else {
      other();
      // From a lead byte the continuation bytes are skipped, so "Café" gives "caf-".
      if (c >= 0xC0) {  // skip the rest of the character: one run, one hyphen
        while (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) ++i;
      }
    }
  }
  return out.empty() ? "generic" : out;
}

Result<Document> generate_mock_rows(const Document& schema, NodeId node, const MockSettings& settings) {
  if (schema.kind(node) != Kind::Object && schema.kind(node) != Kind::Array)
    return Result<Document>::failure(std::string(kMockNeedsSchemaMessage));
  // Non-finite counts give 1; others are truncated and clamped to 1–5000, so 12.7 gives 12 and 1e9
  // gives 5000.
  double count = std::isfinite(settings.count) ? std::trunc(settings.count) : 1;
  count = std::min(5000.0, std::max(1.0, count));
  return MockGenerator(schema, settings).run(node, static_cast<std::uint32_t>(count));
}

Result<std::string> generate_mock_text(std::string_view schema_text, const MockSettings& settings) {
  auto schema = parse_schema_text(schema_text);
  // Any parse failure shows the same message as a schema of the wrong kind.
  if (!schema.ok()) return Result<std::string>::failure(std::string(kMockNeedsSchemaMessage));
  auto rows = generate_mock_rows(schema.value(), schema.value().root(), settings);
  if (!rows.ok()) return Result<std::string>::failure(rows.error());
  return Result<std::string>::success(write_json(rows.value(), rows.value().root(), Layout::Indented));
}

}  // namespace quillon
