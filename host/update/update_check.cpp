/*
 * Checks whether a newer release exists. fetch_latest_update tries each manifest address in turn
 * with libcurl and decodes the body by the charset named in its Content-Type. It then hands the
 * text to evaluate_manifest, which validates the manifest and compares its version with the
 * running one. The first address whose answer passes every step is used. Each failure only
 * replaces the message kept for the end, so a caller sees the reason from the last address tried.
 * The run's options are the built-in ones unless an automation run supplies both a test address
 * and a CA file.
 */
#include "host/update/update_check.h"

#include <curl/curl.h>
#include <glib.h>
#include <libsoup/soup.h>

#include <mutex>

#include "core/document/parse.h"
#include "core/document/write.h"
#include "host/common/identity.h"
#include "host/update/version.h"

namespace quillon::host {

namespace {

// 1 << 20 is 1,048,576 bytes: a body of exactly that size is accepted, one byte more is refused.
constexpr std::size_t kMaxManifestBytes = 1 << 20;
constexpr const char* kTooLarge = "The update manifest is larger than 1 MiB.";

struct Body {
  std::string data;
  bool too_large = false;
};

// The size check runs before appending, so data never grows past the limit. With 1,048,000 bytes
// held, a 1,000-byte chunk is refused, and too_large records why curl stopped.
std::size_t collect(char* ptr, std::size_t size, std::size_t count, void* user) {
  auto* body = static_cast<Body*>(user);
  std::size_t n = size * count;
  if (body->data.size() + n > kMaxManifestBytes) {
    body->too_large = true;
    return 0;  // makes curl stop with a write error
  }
  body->data.append(ptr, n);
  return n;
}

// The search runs on a lower-cased copy so "Charset=" matches, but the value is cut from the
// original to keep its case. "application/json; Charset=\"UTF-8\"" gives UTF-8, and a missing
// header or parameter gives an empty string.
std::string charset_of(const char* content_type) {
  if (!content_type) return {};
  std::string ct = content_type;
  for (auto& c : ct) c = static_cast<char>(g_ascii_tolower(c));
  auto pos = ct.find("charset=");
  if (pos == std::string::npos) return {};
  std::string value = std::string(content_type).substr(pos + 8);
  auto end = value.find_first_of("; \t");
  if (end != std::string::npos) value.resize(end);
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  return value;
}

// A body with no charset or with UTF-8 is treated as UTF-8, and invalid sequences are replaced
// instead of refused. Any other charset goes through g_convert, whose failure (unknown charset or
// bad bytes) becomes the error.
Result<std::string> decode_body(const std::string& bytes, const std::string& charset) {
  if (charset.empty() || g_ascii_strcasecmp(charset.c_str(), "utf-8") == 0 ||
      g_ascii_strcasecmp(charset.c_str(), "utf8") == 0) {
    gchar* valid = g_utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size()));
    std::string text = valid;
    g_free(valid);
    return Result<std::string>::success(std::move(text));
  }
  GError* error = nullptr;
  gsize written = 0;
  gchar* converted = g_convert(bytes.data(), static_cast<gssize>(bytes.size()), "UTF-8", charset.c_str(), nullptr,
                               &written, &error);
  if (!converted) {
    std::string message = error ? error->message : "could not decode the response";
    g_clear_error(&error);
    return Result<std::string>::failure(std::move(message));
  }
  // The length comes from written, not from a search for NUL, so the converted text keeps any NUL
  // bytes.
  std::string text(converted, written);
  g_free(converted);
  return Result<std::string>::success(std::move(text));
}

// std::call_once runs the global init only once, even when checks start on several threads
// together.
void ensure_curl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

UpdateCheckOptions default_update_options() {
  UpdateCheckOptions options;
  options.endpoints = manifest_endpoints();
  options.current_version = kVersion;
  return options;
}

// args[0] is the program name, so scanning starts at 1. Repeated manifest URLs keep their order,
// while a repeated CA file flag keeps the last value.
UpdateCheckOptions update_options_for_run(const std::vector<std::string>& args, bool automation) {
  UpdateCheckOptions options = default_update_options();
  if (!automation) return options;
  constexpr std::string_view url_flag = "--update-manifest-url=";
  constexpr std::string_view ca_flag = "--update-ca-file=";
  std::vector<std::string> urls;
  std::string ca_file;
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string_view arg = args[i];
    if (arg.substr(0, url_flag.size()) == url_flag) urls.emplace_back(arg.substr(url_flag.size()));
    else if (arg.substr(0, ca_flag.size()) == ca_flag) ca_file = arg.substr(ca_flag.size());
  }
  if (urls.empty() || ca_file.empty()) return options;
  options.endpoints = std::move(urls);
  options.ca_file = std::move(ca_file);
  return options;
}

Result<std::string> evaluate_manifest(std::string_view text, const std::string& current_version) {
  constexpr std::string_view bom = "\xEF\xBB\xBF";
  while (text.substr(0, bom.size()) == bom) text.remove_prefix(bom.size());
  auto fail = [](const std::string& why) { return Result<std::string>::failure("Invalid update manifest: " + why); };
  auto parsed = parse_json(text);
  if (!parsed.ok()) {
    const Error& e = parsed.error();
    // Line and column are added only when the parser reported a non-zero line.
    std::string where = e.line ? " at line " + std::to_string(e.line) + " column " + std::to_string(e.column) : "";
    return fail(e.message + where);
  }
  const Document& doc = parsed.value();
  if (doc.kind(doc.root()) != Kind::Object) return fail("invalid type: expected a manifest object");
  auto version = doc.find(doc.root(), "version");
  if (!version) return fail("missing field `version`");
  if (doc.kind(*version) != Kind::String) return fail("invalid type: `version` must be a string");

  // The answer is rebuilt from the known keys alone, each string escaped again by json_string, so
  // unknown members are dropped and absent keys become null. {"version":"1.2.0","url":"x"} gives
  // {"version":"1.2.0","notes":null,"url":"x","linuxUrl":null,"pageUrl":null}.
  std::string manifest = "{\"version\":" + json_string(doc.string(*version));
  for (const char* key : {"notes", "url", "linuxUrl", "pageUrl"}) {
    manifest += ",\"" + std::string(key) + "\":";
    auto node = doc.find(doc.root(), key);
    if (!node || doc.kind(*node) == Kind::Null) {
      manifest += "null";
    } else if (doc.kind(*node) == Kind::String) {
      manifest += json_string(doc.string(*node));
    } else {
      return fail("invalid type: `" + std::string(key) + "` must be a string or null");
    }
  }
  manifest += "}";
  // With current "1.1.9" the example above is newer, so update carries the manifest. When the
  // version is not newer, update is null, but the manifest has been validated all the same and a
  // malformed one still fails.
  bool newer = is_newer_version(doc.string(*version), current_version);
  std::string result = "{\"currentVersion\":" + json_string(current_version) +
                       ",\"update\":" + (newer ? manifest : std::string("null")) + "}";
  return Result<std::string>::success(std::move(result));
}

Result<std::string> fetch_latest_update(const UpdateCheckOptions& options) {
  ensure_curl();
  std::string last_error = "Could not reach the update server.";
  for (const auto& url : options.endpoints) {
    CURL* curl = curl_easy_init();
    // A handle that fails to initialise skips the address and leaves last_error unchanged.
    if (!curl) continue;
    Body body;
    char error_buffer[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Both the first request and any redirect are limited to https, so an http address fails with
    // curl's message.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options.timeout_ms);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl's timeouts from using signals, since the check runs off the interface thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_buffer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, (std::string("Quillon/") + options.current_version).c_str());
    if (!options.ca_file.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, options.ca_file.c_str());
    CURLcode code = curl_easy_perform(curl);
    long status = 0;
    char* content_type = nullptr;
    // Status and content type are read before cleanup because the content type string belongs to
    // the handle; charset_of copies it first.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &content_type);
    std::string charset = charset_of(content_type);
    curl_easy_cleanup(curl);

    // A refused chunk also surfaces as a curl write error, so this check runs first to report the
    // real reason.
    if (body.too_large) {
      last_error = kTooLarge;
      continue;
    }
    if (code != CURLE_OK) {
      last_error = error_buffer[0] ? error_buffer : curl_easy_strerror(code);
      continue;
    }
    // A non-2xx status is reported with libsoup's reason phrase, for example "Update check failed
    // (404 Not Found)".
    if (status < 200 || status > 299) {
      const char* phrase = soup_status_get_phrase(static_cast<guint>(status));
      last_error = "Update check failed (" + std::to_string(status) + (phrase && *phrase ? " " + std::string(phrase) : "") + ")";
      continue;
    }
    auto text = decode_body(body.data, charset);
    if (!text.ok()) {
      last_error = text.error().message;
      continue;
    }
    auto result = evaluate_manifest(text.value(), options.current_version);
    if (!result.ok()) {
      last_error = result.error().message;
      continue;
    }
    return result;
  }
  // With no endpoints at all, the default message is returned.
  return Result<std::string>::failure(last_error);
}

}  // namespace quillon::host
