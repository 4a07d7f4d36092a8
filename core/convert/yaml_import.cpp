/*
 * Turns YAML text into a Document through libfyaml's event parser, after rejecting any character
 * YAML forbids and giving its line and column. Each parser event is copied into an Event and
 * handed first to record, which keeps the events of anchored nodes by anchor name, then to
 * process, which resolves scalars by the core schema, checks keys for duplicates and writes into a
 * DocumentBuilder. An alias pushes a replay of its anchor's events, which run's loop feeds to
 * process before reading further. Only the first document is built; later ones are still processed
 * with no builder so their errors count, and the first error stops the loop.
 */
#include "core/convert/yaml_import.h"

#include <libfyaml.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/document/write.h"

#if defined(__SANITIZE_ADDRESS__)
// Defined under AddressSanitizer, by GCC's macro or Clang's feature test, so the parser left
// undestroyed after the tab error can be hidden from the leak checker.
#define QUILLON_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLON_LEAK_CHECKED 1
#endif
#endif
#if defined(QUILLON_LEAK_CHECKED)
#include <sanitizer/lsan_interface.h>
#endif

namespace quillon {

namespace {

// libfyaml 0.8 (Debian 12) frees an entry of its own lists on the way out of
// the "tab for indentation" error and frees it again when the parser is
// destroyed, which can crash (its issue #57). After that error the parser and
// its diagnostics are left undestroyed: a small leak on a rare malformed input
// instead of a crash.
bool cleanup_is_unsafe(fy_diag* diag) {
  void* iterator = nullptr;
  // Every collected error is searched, not only the first; one matching message is enough to skip
  // destruction.
  while (fy_diag_error* error = fy_diag_errors_iterate(diag, &iterator))
    if (error->msg && std::strstr(error->msg, "cannot use tab for indentation")) return true;
  return false;
}

enum class EventType : std::uint8_t { MapStart, MapEnd, SeqStart, SeqEnd, Scalar, Alias };
// Only the core-schema tags are told apart; resolve_event treats Other exactly like no tag.
enum class Tag : std::uint8_t { None, Str, Null, Bool, Int, Float, Other };

// One parser event in our own form, so that anchored nodes can be replayed.
struct Event {
  EventType type;
  // Plain means unquoted and not a block; only plain scalars, or ones tagged null, bool, int or
  // float, are resolved to non-strings.
  bool plain = false;
  Tag tag = Tag::None;
  std::uint32_t line = 0;  // 1-based
  // Also 1-based; both stay 0 when the parser gives no start mark.
  std::uint32_t column = 0;
  std::string text;  // scalar value or alias name
};

// Empty for a null token or one without text; the view points into the token, so Event copies it
// into a std::string before the event is freed.
std::string_view token_text(fy_token* token) {
  if (!token) return {};
  std::size_t length = 0;
  const char* text = fy_token_get_text(token, &length);
  return text ? std::string_view(text, length) : std::string_view();
}

// A full core tag such as tag:yaml.org,2002:int gives Int; anything outside that prefix gives
// Other.
Tag tag_of(fy_token* token) {
  if (!token) return Tag::None;
  std::string_view tag = token_text(token);
  if (tag == "!") return Tag::Str;  // the non-specific tag on a node makes it a string
  constexpr std::string_view kCore = "tag:yaml.org,2002:";
  if (tag.substr(0, kCore.size()) != kCore) return Tag::Other;
  tag.remove_prefix(kCore.size());
  if (tag == "str") return Tag::Str;
  if (tag == "null") return Tag::Null;
  if (tag == "bool") return Tag::Bool;
  if (tag == "int") return Tag::Int;
  if (tag == "float") return Tag::Float;
  return Tag::Other;
}

// A scalar's value by the YAML 1.2 core schema.
struct Scalar {
  enum Kind { Null, True, False, Number, String } kind = String;
  double number = 0;
  bool json_number_text = false;  // the text is also a JSON number (kept when a double cannot hold it)
};

// False on empty input.
bool all_of(std::string_view s, bool (*pred)(char)) {
  if (s.empty()) return false;
  for (char c : s)
    if (!pred(c)) return false;
  return true;
}
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_octal(char c) { return c >= '0' && c <= '7'; }
bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// JSON's grammar: optional minus, a lone 0 or digits without a leading zero, an optional fraction
// with digits, an optional exponent. E.g. 1.5e3 passes; "01" stops after the 0 with a digit left
// and fails, as do +1, .5 and 1.
bool is_json_number(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && s[i] == '-') ++i;
  if (i >= s.size()) return false;
  if (s[i] == '0') ++i;
  else if (is_digit(s[i])) while (i < s.size() && is_digit(s[i])) ++i;
  else return false;
  if (i < s.size() && s[i] == '.') {
    ++i;
    if (i >= s.size() || !is_digit(s[i])) return false;
    while (i < s.size() && is_digit(s[i])) ++i;
  }
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (i >= s.size() || !is_digit(s[i])) return false;
    while (i < s.size() && is_digit(s[i])) ++i;
  }
  return i == s.size();
}

// [-+]? ( . [0-9]+ | [0-9]+ ( . [0-9]* )? ) ( [eE] [-+]? [0-9]+ )?
bool is_core_float(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  std::size_t digits = 0;
  while (i < s.size() && is_digit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    std::size_t fraction = 0;
    while (i < s.size() && is_digit(s[i])) ++i, ++fraction;
    // A bare dot, with or without sign, is rejected; "1." and ".5" both pass. Integers pass too:
    // "12" has no dot but digits.
    if (digits == 0 && fraction == 0) return false;
  } else if (digits == 0) {
    return false;
  }
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    if (i >= s.size() || !is_digit(s[i])) return false;
    while (i < s.size() && is_digit(s[i])) ++i;
  }
  return i == s.size();
}

// Accumulates in a double, so large values lose precision rather than overflow; (c | 0x20) lowers
// A-F to a-f. E.g. "ff" gives 15 * 16 + 15 = 255. Callers check the digits first.
double parse_radix(std::string_view digits, int radix) {
  double value = 0;
  for (char c : digits) {
    int d = is_digit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
    value = value * radix + d;
  }
  return value;
}

// Tried in order: null forms (including empty text), booleans, 0o octal, 0x hex, decimal numbers,
// then .inf and .nan; anything else stays String. E.g. "0x1F" gives 31, "+12" gives 12 through
// strtod with no JSON text, "0x" alone stays a string.
Scalar resolve(std::string_view s) {
  Scalar out;
  if (s.empty() || s == "~" || s == "null" || s == "Null" || s == "NULL") {
    out.kind = Scalar::Null;
  } else if (s == "true" || s == "True" || s == "TRUE") {
    out.kind = Scalar::True;
  } else if (s == "false" || s == "False" || s == "FALSE") {
    out.kind = Scalar::False;
  } else if (s.size() > 2 && s[0] == '0' && s[1] == 'o' && all_of(s.substr(2), is_octal)) {
    out.kind = Scalar::Number;
    out.number = parse_radix(s.substr(2), 8);
  } else if (s.size() > 2 && s[0] == '0' && s[1] == 'x' && all_of(s.substr(2), is_hex)) {
    out.kind = Scalar::Number;
    out.number = parse_radix(s.substr(2), 16);
  } else if (is_core_float(s)) {
    out.kind = Scalar::Number;
    out.number = std::strtod(std::string(s).c_str(), nullptr);
    out.json_number_text = is_json_number(s);
  } else {
    std::string_view rest = s;
    if (rest.front() == '-' || rest.front() == '+') rest.remove_prefix(1);
    if (rest == ".inf" || rest == ".Inf" || rest == ".INF") {
      out.kind = Scalar::Number;
      out.number = s.front() == '-' ? -HUGE_VAL : HUGE_VAL;
    } else if (s == ".nan" || s == ".NaN" || s == ".NAN") {
      out.kind = Scalar::Number;
      out.number = NAN;
    }
  }
  return out;
}

// A ! or !!str tag forces a string, and so does a quoted or block scalar with no core tag;
// otherwise the text resolves, so !!int "12" gives 12.
Scalar resolve_event(const Event& e) {
  if (e.tag == Tag::Str || (!e.plain && (e.tag == Tag::None || e.tag == Tag::Other))) return Scalar{};
  return resolve(e.text);
}

std::string at_position(std::string message, std::uint32_t line, std::uint32_t column) {
  if (line == 0) return message;
  return message + " at line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The first character YAML does not allow in a stream: a malformed UTF-8
// sequence or a non-printable character (C0 controls other than tab and line
// breaks, DEL, C1 controls other than NEL, surrogates, U+FFFE, U+FFFF). The
// parser is given only acceptable text: such bytes stall or crash it.
struct BadCharacter {
  std::size_t offset;
  std::uint32_t code_point;  // 0xFFFFFFFF for malformed UTF-8
};

// Decodes UTF-8 by hand: lead bytes C2-DF, E0-EF and F0-F4 open 2-, 3- and 4-byte sequences; C0,
// C1, F5 and above, stray continuation bytes and sequences cut off by the end are malformed.
std::optional<BadCharacter> first_unacceptable(std::string_view s) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char b0 = byte(i);
    std::uint32_t c = b0;
    std::size_t length = 1;
    if (b0 >= 0x80) {
      length = b0 >= 0xC2 && b0 <= 0xDF ? 2 : b0 >= 0xE0 && b0 <= 0xEF ? 3 : b0 >= 0xF0 && b0 <= 0xF4 ? 4 : 0;
      if (length == 0 || i + length > s.size()) return BadCharacter{i, 0xFFFFFFFF};
      c = b0 & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
      for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return BadCharacter{i, 0xFFFFFFFF};
        c = (c << 6) | (byte(i + k) & 0x3F);
      }
      // C2 as the lowest 2-byte lead already excludes overlong 2-byte forms; surrogates decoded
      // from 3 bytes pass here and fail the printable test, reported with their code point.
      if ((length == 3 && c < 0x800) || (length == 4 && (c < 0x10000 || c > 0x10FFFF)))
        return BadCharacter{i, 0xFFFFFFFF};
    }
    // E.g. U+0085 passes while U+0080 fails; everything from U+10000 up passes.
    const bool printable = c == 0x09 || c == 0x0A || c == 0x0D || (c >= 0x20 && c <= 0x7E) || c == 0x85 ||
                           (c >= 0xA0 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) || c >= 0x10000;
    if (!printable) return BadCharacter{i, c};
    i += length;
  }
  return std::nullopt;
}

// One converter per import: run drives it, fail keeps the first error, and the members below hold
// the current document's build and anchor state.
class YamlConverter {
 public:
  Result<Document> run(std::string_view content);

 private:
  // One open mapping or sequence: expect_key alternates key and value in a mapping, and keys holds
  // the keys seen so far for the duplicate check.
  struct Frame {
    bool mapping = false;
    bool expect_key = true;
    bool key_root = false;  // this collection is a mapping key, built on its own
    std::unordered_set<std::string> keys;
  };
  // An anchored collection still being read: depth is depth_ when it started, events every raw
  // event from its start on.
  struct Recording {
    std::string anchor;
    std::size_t depth;
    std::vector<Event> events;
  };
  // An alias being expanded: the anchored events and the index of the next one to process. record
  // is not called while replays run, so the pointed-to vector does not change under it.
  struct Replay {
    const std::vector<Event>* events;
    std::size_t next;
  };

  // The innermost key builder while a collection key is being built, else main_; nullptr for
  // documents after the first, which are only checked.
  DocumentBuilder* sink() { return key_builders_.empty() ? main_ : key_builders_.back().get(); }
  // Keeps only the first error and returns false, so callers can return fail(...).
  bool fail(std::string message, std::uint32_t line, std::uint32_t column) {
    if (!error_) error_ = Error{at_position(std::move(message), line, column), line, column};
    return false;
  }

  void begin_document(bool keep);
  bool process(const Event& e);
  bool add_key(std::string key, const Event& at);
  void after_value();
  void record(const Event& e, fy_token* anchor);

  DocumentBuilder* main_ = nullptr;
  std::vector<std::unique_ptr<DocumentBuilder>> key_builders_;
  std::vector<Frame> frames_;
  std::unordered_map<std::string, std::vector<Event>> anchors_;
  std::vector<Recording> recordings_;
  std::vector<Replay> replays_;
  std::size_t depth_ = 0;  // of the raw event stream, for recordings
  // Reset per document; aliases met inside a replay count too.
  int aliases_ = 0;
  std::optional<Error> error_;
};

// Anchors, frames and counters do not carry from one document to the next; keep leaves main_ for
// run to point at its builder.
void YamlConverter::begin_document(bool keep) {
  frames_.clear();
  key_builders_.clear();
  anchors_.clear();
  recordings_.clear();
  replays_.clear();
  depth_ = 0;
  aliases_ = 0;
  if (!keep) main_ = nullptr;
}

// After a complete value in a mapping the next node is a key again; a sequence needs no change.
void YamlConverter::after_value() {
  if (!frames_.empty() && frames_.back().mapping) frames_.back().expect_key = true;
}

// Keys are compared after conversion to text, so two keys written differently that convert to the
// same text clash. The check runs even with no sink, so later documents still fail on repeats.
bool YamlConverter::add_key(std::string key, const Event& at) {
  Frame& frame = frames_.back();
  frame.expect_key = false;
  if (!frame.keys.insert(key).second) {
    std::string shown = json_string(key);
    return fail("Duplicate key " + shown + " in a mapping", at.line, at.column);
  }
  if (DocumentBuilder* b = sink()) b->key(key);
  return true;
}

bool YamlConverter::process(const Event& e) {
  const bool key_position = !frames_.empty() && frames_.back().mapping && frames_.back().expect_key;
  switch (e.type) {
    case EventType::Alias: {
      // Counted before the lookup, per alias in the current document.
      if (++aliases_ > kMaxYamlAliasExpansions)
        return fail("Too many alias expansions (more than " + std::to_string(kMaxYamlAliasExpansions) + ")", e.line,
                    e.column);
      auto it = anchors_.find(e.text);
      if (it == anchors_.end()) return fail("Unknown alias *" + e.text, e.line, e.column);
      // run's loop feeds these events before reading another from the parser, so the copy lands
      // where the alias stood.
      replays_.push_back({&it->second, 0});
      return true;
    }
    case EventType::Scalar: {
      const Scalar value = resolve_event(e);
      if (key_position) {
        std::string key;
        switch (value.kind) {
          // A null key, such as ~ or an empty key, becomes the empty string.
          case Scalar::Null: break;
          case Scalar::True: key = "true"; break;
          case Scalar::False: key = "false"; break;
          case Scalar::Number: key = number_text(value.number); break;
          case Scalar::String: key = e.text; break;
        }
        return add_key(std::move(key), e);
      }
      if (DocumentBuilder* b = sink()) {
        switch (value.kind) {
          case Scalar::Null: b->null_value(); break;
          case Scalar::True: b->boolean(true); break;
          case Scalar::False: b->boolean(false); break;
          case Scalar::Number:
            // Infinity and NaN have no JSON form, so .inf and .nan become null; a value with JSON
            // number text keeps it, e.g. 1e400 overflows to infinity but is written as 1e400.
            if (!std::isfinite(value.number) && !value.json_number_text) b->null_value();
            else b->number(value.number, value.json_number_text ? std::string_view(e.text) : std::string_view());
            break;
          case Scalar::String: b->string(e.text); break;
        }
      }
      after_value();
      return true;
    }
    case EventType::MapStart:
    case EventType::SeqStart: {
      const bool mapping = e.type == EventType::MapStart;
      // A collection in key position is built in its own builder and becomes a key when it ends.
      if (key_position) key_builders_.push_back(std::make_unique<DocumentBuilder>());
      if (DocumentBuilder* b = sink()) mapping ? b->begin_object() : b->begin_array();
      Frame frame;
      frame.mapping = mapping;
      frame.key_root = key_position;
      frames_.push_back(std::move(frame));
      return true;
    }
    case EventType::MapEnd:
    case EventType::SeqEnd: {
      // An end with no open frame is ignored.
      if (frames_.empty()) return true;
      if (DocumentBuilder* b = sink()) frames_.back().mapping ? b->end_object() : b->end_array();
      const bool key_root = frames_.back().key_root;
      frames_.pop_back();
      if (key_root) {
        Document key_doc = key_builders_.back()->finish();
        key_builders_.pop_back();
        // The key is the collection written as compact JSON; add_key then sets the enclosing
        // mapping to expect its value.
        return add_key(write_json(key_doc, key_doc.root(), Layout::Compact), e);
      }
      after_value();
      return true;
    }
  }
  return true;
}

// Keeps the raw events of anchored nodes (aliases inside them stay aliases).
void YamlConverter::record(const Event& e, fy_token* anchor) {
  const bool starts = e.type == EventType::MapStart || e.type == EventType::SeqStart;
  const bool ends = e.type == EventType::MapEnd || e.type == EventType::SeqEnd;
  // Every open recording receives the event, so a nested anchored node also appears in each
  // enclosing anchor's events.
  for (auto& r : recordings_) r.events.push_back(e);
  if (anchor) {
    std::string name(token_text(anchor));
    // A collection opens a recording at the current depth; an anchored scalar is complete at once
    // as its single event.
    if (starts) recordings_.push_back({std::move(name), depth_, {e}});
    else anchors_[std::move(name)] = {e};
  }
  if (starts) ++depth_;
  if (ends) {
    if (depth_ > 0) --depth_;
    // Closes each recording begun at the depth just returned to; its end event was appended above,
    // so stored events are balanced. A re-used anchor name replaces the earlier one.
    while (!recordings_.empty() && recordings_.back().depth == depth_) {
      anchors_[recordings_.back().anchor] = std::move(recordings_.back().events);
      recordings_.pop_back();
    }
  }
}

Result<Document> YamlConverter::run(std::string_view content) {
  if (auto bad = first_unacceptable(content)) {
    std::uint32_t line = 1, column = 1;
    // Counts up to the bad byte; UTF-8 continuation bytes are skipped so the column advances once
    // per character.
    for (std::size_t i = 0; i < bad->offset; ++i) {
      if (content[i] == '\n') {
        ++line;
        column = 1;
      } else if ((static_cast<unsigned char>(content[i]) & 0xC0) != 0x80) {
        ++column;
      }
    }
    std::string message = "Invalid UTF-8";
    if (bad->code_point != 0xFFFFFFFF) {
      char code[16];
      // %04X pads to four hex digits, so a NUL byte reads U+0000.
      std::snprintf(code, sizeof code, "U+%04X", bad->code_point);
      message = std::string("Character ") + code + " is not allowed in YAML";
    }
    return Result<Document>::failure(Error{at_position(std::move(message), line, column), line, column});
  }
  fy_diag_cfg diag_cfg;
  fy_diag_cfg_default(&diag_cfg);
  // Diagnostics are collected only, never printed: no file and an output function that drops the
  // text.
  diag_cfg.fp = nullptr;
  diag_cfg.output_fn = [](fy_diag*, void*, const char*, size_t) {};
  std::unique_ptr<fy_diag, void (*)(fy_diag*)> diag(fy_diag_create(&diag_cfg), fy_diag_destroy);
  if (!diag) return Result<Document>::failure("Invalid YAML");
  fy_diag_set_collect_errors(diag.get(), true);

  fy_parse_cfg cfg{};
  // YAML 1.2 by default, with the parser's own nesting limit turned off.
  cfg.flags = static_cast<fy_parse_cfg_flags>(FYPCF_COLLECT_DIAG | FYPCF_DEFAULT_VERSION_1_2 | FYPCF_JSON_NONE |
                                              FYPCF_DISABLE_DEPTH_LIMIT);
  cfg.diag = diag.get();
  std::unique_ptr<fy_parser, void (*)(fy_parser*)> parser(fy_parser_create(&cfg), fy_parser_destroy);
  // Declared after diag and parser, so it is destroyed first: after the tab error it releases both
  // so their destructors do nothing, marking them ignored for the leak checker when there is one.
  struct UnsafeCleanupGuard {
    std::unique_ptr<fy_diag, void (*)(fy_diag*)>& diag;
    std::unique_ptr<fy_parser, void (*)(fy_parser*)>& parser;
    ~UnsafeCleanupGuard() {
      if (!parser || !cleanup_is_unsafe(diag.get())) return;
#if defined(QUILLON_LEAK_CHECKED)
      __lsan_ignore_object(parser.get());
      __lsan_ignore_object(diag.get());
#endif
      parser.release();
      diag.release();
    }
  } unsafe_cleanup_guard{diag, parser};
  // Creation or setup failing gives a bare Invalid YAML with no position.
  if (!parser || fy_parser_set_string(parser.get(), content.data(), content.size()) != 0)
    return Result<Document>::failure("Invalid YAML");

  // Builder for the first document, the only one kept; result takes its value at that document's
  // end.
  DocumentBuilder first;
  bool have_first = false;
  std::optional<Document> result;
  int documents = 0;

  // Each pass feeds either the next replayed event or one from the parser; replays nest as a
  // stack, an alias inside a replay pushing another.
  while (!error_) {
    if (!replays_.empty()) {
      Replay& r = replays_.back();
      if (r.next == r.events->size()) {
        replays_.pop_back();
        continue;
      }
      const Event& e = (*r.events)[r.next++];
      // Replayed events go to process only, not record, so an expansion is not copied again into
      // open recordings; the alias event itself already was.
      process(e);
      continue;
    }
    fy_event* raw = fy_parser_parse(parser.get());
    if (!raw) break;
    // Frees the parser's event at the end of each pass, on continue as well.
    struct EventGuard {
      fy_parser* parser;
      fy_event* event;
      ~EventGuard() { fy_parser_event_free(parser, event); }
    } guard{parser.get(), raw};
    Event e;
    const fy_mark* mark = fy_event_start_mark(raw);
    if (mark) {
      // libfyaml marks count from zero; events carry 1-based positions.
      e.line = static_cast<std::uint32_t>(mark->line) + 1;
      e.column = static_cast<std::uint32_t>(mark->column) + 1;
    }
    fy_token* anchor = nullptr;
    switch (raw->type) {
      case FYET_DOCUMENT_START:
        ++documents;
        // Later documents run through process with main_ null, so their errors and duplicate keys
        // still fail the import.
        begin_document(documents == 1);
        if (documents == 1) main_ = &first;
        continue;
      case FYET_DOCUMENT_END:
        if (documents == 1 && !have_first) {
          result = first.finish();
          have_first = true;
        }
        // Nothing after the first document is built.
        main_ = nullptr;
        continue;
      case FYET_MAPPING_START:
        e.type = EventType::MapStart;
        anchor = raw->mapping_start.anchor;
        break;
      case FYET_SEQUENCE_START:
        e.type = EventType::SeqStart;
        anchor = raw->sequence_start.anchor;
        break;
      case FYET_MAPPING_END: e.type = EventType::MapEnd; break;
      case FYET_SEQUENCE_END: e.type = EventType::SeqEnd; break;
      case FYET_SCALAR:
        e.type = EventType::Scalar;
        e.plain = fy_token_scalar_style(raw->scalar.value) == FYSS_PLAIN;
        e.tag = tag_of(raw->scalar.tag);
        e.text = token_text(raw->scalar.value);
        anchor = raw->scalar.anchor;
        break;
      case FYET_ALIAS:
        e.type = EventType::Alias;
        e.text = token_text(raw->alias.anchor);
        break;
      // Stream start and end and any other kinds carry no value and are skipped.
      default: continue;
    }
    // record runs first, so an anchored collection sits in recordings_, not anchors_, until its
    // end; an alias inside the node it names fails as unknown unless that name was anchored
    // earlier.
    record(e, anchor);
    process(e);
  }

  if (!error_ && fy_parser_get_stream_error(parser.get())) {
    void* iterator = nullptr;
    fy_diag_error* first_error = fy_diag_errors_iterate(diag.get(), &iterator);
    if (first_error && first_error->msg && *first_error->msg) {
      const auto line = static_cast<std::uint32_t>(first_error->line > 0 ? first_error->line : 0);
      const auto column = static_cast<std::uint32_t>(first_error->column > 0 ? first_error->column : 0);
      fail(first_error->msg, line, column);
    } else {
      fail("Invalid YAML", 0, 0);
    }
  }
  if (error_) return Result<Document>::failure(*error_);
  // No document seen, as for an empty stream, gives null.
  if (!result) {
    DocumentBuilder null_doc;
    null_doc.null_value();
    return Result<Document>::success(null_doc.finish());
  }
  return Result<Document>::success(std::move(*result));
}

}  // namespace

Result<Document> import_yaml(std::string_view content) {
  YamlConverter converter;
  return converter.run(content);
}

}  // namespace quillon
