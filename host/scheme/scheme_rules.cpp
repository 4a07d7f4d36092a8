#include "host/scheme/scheme_rules.h"

#include <climits>
#include <cstdlib>
#include <vector>

#include "core/document/write.h"

namespace quillon::host {

namespace {

// Returns the value of one hex digit in either case, or -1 so the caller can refuse the escape.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> percent_decode(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '%') {
      // A '%' needs two more characters, so a trailing "%" or "%4" makes the whole path fail
      // instead of passing through as written.
      if (i + 2 >= in.size()) return std::nullopt;
      int hi = hex_value(in[i + 1]), lo = hex_value(in[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      // "%2E%2E" decodes to "..", which resolve_web_file then refuses as a segment, and "%00"
      // decodes to a NUL, which it also refuses.
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += in[i];
    }
  }
  return out;
}

// Resolves symbolic links, "." and ".." to an absolute path, or returns nullopt when the path
// cannot be resolved, for example when it does not exist.
std::optional<std::string> real_path(const std::string& path) {
  char buffer[PATH_MAX];
  if (!::realpath(path.c_str(), buffer)) return std::nullopt;
  return std::string(buffer);
}

}  // namespace

std::optional<std::string> resolve_web_file(const std::string& web_root, std::string_view request_path) {
  // The query and fragment are cut off before decoding, so an encoded "%3F" stays part of the file
  // name.
  auto query = request_path.find_first_of("?#");
  if (query != std::string_view::npos) request_path = request_path.substr(0, query);
  auto decoded = percent_decode(request_path);
  if (!decoded) return std::nullopt;
  std::vector<std::string> segments;
  std::size_t start = 0;
  const std::string& p = *decoded;
  // This check runs after decoding, so "%00" and "%5C" are caught as well.
  for (char c : p)
    if (c == '\0' || c == '\\') return std::nullopt;
  // The loop test uses <= so the text after the last slash is also read; "/a//b/" gives the
  // segments "a" and "b", and the empty parts are skipped.
  while (start <= p.size()) {
    auto end = p.find('/', start);
    if (end == std::string::npos) end = p.size();
    std::string segment = p.substr(start, end - start);
    if (segment == "..") return std::nullopt;
    if (!segment.empty() && segment != ".") segments.push_back(segment);
    start = end + 1;
  }
  // An empty path, "/" and "/./" all name index.html.
  if (segments.empty()) segments.push_back("index.html");
  std::string relative;
  for (const auto& s : segments) relative += "/" + s;

  // The root is resolved as well, so it compares like the targets beneath it even when it is
  // reached through a symbolic link.
  auto root = real_path(web_root);
  if (!root) return std::nullopt;
  auto target = real_path(*root + relative);
  if (!target) return *root + relative;  // missing: the caller answers 404
  // The root is compared with a slash added, so "/srv/web-old" does not count as inside
  // "/srv/web", and a target equal to the root itself fails.
  if (target->compare(0, root->size() + 1, *root + "/") != 0) return std::nullopt;
  return target;
}

// Matching is by suffix and case-sensitive, so ".HTML" and any unlisted suffix get
// application/octet-stream.
const char* media_type_for(std::string_view path) {
  auto ends = [&](std::string_view suffix) {
    return path.size() >= suffix.size() && path.substr(path.size() - suffix.size()) == suffix;
  };
  if (ends(".html")) return "text/html; charset=utf-8";
  if (ends(".js") || ends(".mjs")) return "text/javascript; charset=utf-8";
  if (ends(".css")) return "text/css; charset=utf-8";
  if (ends(".json") || ends(".map")) return "application/json";
  if (ends(".svg")) return "image/svg+xml";
  if (ends(".png")) return "image/png";
  if (ends(".ico")) return "image/x-icon";
  if (ends(".woff2")) return "font/woff2";
  if (ends(".woff")) return "font/woff";
  if (ends(".ttf")) return "font/ttf";
  if (ends(".wasm")) return "application/wasm";
  if (ends(".txt")) return "text/plain; charset=utf-8";
  return "application/octet-stream";
}

const char* content_security_policy() {
  return "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
         "img-src 'self' data: blob:; font-src 'self' data:; worker-src 'self' blob:; "
         "connect-src 'self'; object-src 'none'; base-uri 'self'; form-action 'none'; frame-src 'none'";
}

std::vector<ResponseHeader> response_headers(std::string_view content_type) {
  std::vector<ResponseHeader> headers = {
      {"Content-Type", std::string(content_type)},
      {"Cache-Control", "no-store"},
      {"X-Content-Type-Options", "nosniff"},
  };
  // The prefix test lets "text/html; charset=utf-8" from media_type_for carry the policy.
  if (content_type.substr(0, 9) == "text/html") headers.push_back({"Content-Security-Policy", content_security_policy()});
  return headers;
}

// Only ASCII letters, digits and underscores are accepted, so "/core/", "/core/a/b" and
// "/core/a%20" all return nullopt.
std::optional<std::string> core_call_name(std::string_view request_path) {
  constexpr std::string_view prefix = "/core/";
  if (request_path.substr(0, prefix.size()) != prefix) return std::nullopt;
  std::string_view name = request_path.substr(prefix.size());
  if (name.empty()) return std::nullopt;
  for (char c : name)
    if (!(c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return std::nullopt;
  return std::string(name);
}

// The request is split at the first NUL only, so the body may contain more NULs. Without a NUL the
// whole request is arguments and the body is empty. Both views point into request_body and are
// valid only as long as it is.
CoreRequest split_core_request(std::string_view request_body) {
  auto nul = request_body.find('\0');
  if (nul == std::string_view::npos) return {request_body, {}};
  return {request_body.substr(0, nul), request_body.substr(nul + 1)};
}

CoreResponse frame_core_response(bool ok, const std::string& result_json, const std::string& body,
                                 const std::string& error) {
  // A bulk answer is built only for a success with a non-empty body; a failure's body is dropped.
  if (ok && !body.empty()) {
    std::string data = result_json.empty() ? "null" : result_json;
    data += '\0';
    data += body;
    return {"application/x-quillon-bulk", std::move(data)};
  }
  std::string data;
  if (ok) {
    // result_json is inserted unchanged, so it must already be JSON; an empty one gives
    // {"ok":true,"result":null}.
    data = "{\"ok\":true,\"result\":" + (result_json.empty() ? std::string("null") : result_json) + "}";
  } else {
    data = "{\"ok\":false,\"error\":";
    // Unlike the result, the error text is escaped as a JSON string.
    append_json_string(data, error);
    data += '}';
  }
  return {"application/json", std::move(data)};
}

}  // namespace quillon::host
