#pragma once
// Pure rules of the app:// scheme: which packaged file a request path names,
// its media type, the security policy sent with pages, and the framing of core
// calls (arguments JSON, then a NUL byte and the bulk body when there is one).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::host {

inline constexpr const char* kAppOrigin = "app://quillon";
inline constexpr const char* kStartUrl = "app://quillon/index.html";

// The file under `web_root` that a request path names, or nullopt when the
// path is not acceptable: any ".." segment (also percent-encoded), a NUL or a
// backslash, or a target that leaves the web root through a symbolic link.
// "/" names index.html.
std::optional<std::string> resolve_web_file(const std::string& web_root, std::string_view request_path);

const char* media_type_for(std::string_view path);

// Content-Security-Policy sent with every page.
const char* content_security_policy();

// The headers of every app:// answer of this media type. Once any headers are
// set the engine takes the Content-Type from them alone, so it is always among
// them; with `nosniff` an answer without it would be dropped (a stylesheet
// unparsed, a core answer unread). Pages (text/html) also carry the policy.
struct ResponseHeader {
  const char* name;
  std::string value;
};
std::vector<ResponseHeader> response_headers(std::string_view content_type);

// "/core/<name>" → "<name>"; nullopt for other paths.
std::optional<std::string> core_call_name(std::string_view request_path);

struct CoreRequest {
  std::string_view args_json;
  std::string_view body;
};
CoreRequest split_core_request(std::string_view request_body);

// The scheme answer of a core call: an envelope {"ok":…} or, with a bulk body,
// the result JSON, a NUL byte and the body.
struct CoreResponse {
  std::string content_type;
  std::string data;
};
CoreResponse frame_core_response(bool ok, const std::string& result_json, const std::string& body,
                                 const std::string& error);

}  // namespace quillon::host
