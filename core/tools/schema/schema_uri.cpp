/*
 * Computes schema addresses from text alone. parse_uri splits a URI reference into scheme,
 * authority, path, query and fragment as views into the caller's text. resolve_uri combines a
 * reference with a base by the RFC 3986 resolution steps, using merge_paths and
 * remove_dot_segments, and compose joins the chosen parts back into one string. split_fragment,
 * percent_decode and json_pointer_tokens then break an address into its fragment, decoded text and
 * pointer tokens.
 */
#include "core/tools/schema/schema_uri.h"

namespace quillon {

namespace {

struct UriParts {
  std::optional<std::string_view> scheme, authority, query, fragment;
  std::string_view path;
};

// Peels parts off in a fixed order: the fragment at the first '#', then the query at the first '?'
// of what is left, then a scheme, then an authority after '//'; whatever remains is the path. An
// empty fragment or query after its marker is still present as a set optional holding an empty
// view, so "a#" keeps its '#' when composed again.
UriParts parse_uri(std::string_view uri) {
  UriParts parts;
  if (auto hash = uri.find('#'); hash != std::string_view::npos) {
    parts.fragment = uri.substr(hash + 1);
    uri = uri.substr(0, hash);
  }
  if (auto question = uri.find('?'); question != std::string_view::npos) {
    parts.query = uri.substr(question + 1);
    uri = uri.substr(0, question);
  }
  // A scheme is letters, digits, + - . before the first ':', starting with a letter.
  if (auto colon = uri.find(':'); colon != std::string_view::npos && colon > 0) {
    // A colon after a prefix that is not a scheme, as in "./a:b", leaves the whole text as a path;
    // a leading colon never starts a scheme.
    bool scheme = (uri[0] >= 'a' && uri[0] <= 'z') || (uri[0] >= 'A' && uri[0] <= 'Z');
    for (std::size_t i = 1; i < colon && scheme; ++i) {
      char c = uri[i];
      scheme = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
               c == '.';
    }
    if (scheme) {
      parts.scheme = uri.substr(0, colon);
      uri = uri.substr(colon + 1);
    }
  }
  // The authority runs to the next '/' or to the end; with no '/', as in "//host", the path
  // becomes empty.
  if (uri.substr(0, 2) == "//") {
    auto slash = uri.find('/', 2);
    parts.authority = uri.substr(2, slash == std::string_view::npos ? std::string_view::npos : slash - 2);
    uri = slash == std::string_view::npos ? std::string_view{} : uri.substr(slash);
  }
  parts.path = uri;
  return parts;
}

// Works through the input from its front, moving finished segments to out and dropping "." and
// ".." ones; a ".." also removes the last segment already written. Example: "/a/b/../c/./d" writes
// "/a" and "/b", then "/../c/./d" removes "/b", "/c" is written, "/./d" becomes "/d", and the
// result is "/a/c/d".
std::string remove_dot_segments(std::string_view input) {
  std::string out;
  std::string in(input);
  while (!in.empty()) {
    if (in.rfind("../", 0) == 0) in.erase(0, 3);
    else if (in.rfind("./", 0) == 0) in.erase(0, 2);
    else if (in.rfind("/./", 0) == 0) in.erase(0, 2);
    else if (in == "/.") in = "/";
    else if (in.rfind("/../", 0) == 0 || in == "/..") {
      in = in == "/.." ? "/" : in.substr(3);
      // With no '/' left in out, there is nothing above to remove and out is emptied.
      auto last = out.rfind('/');
      out.erase(last == std::string::npos ? 0 : last);
    } else if (in == "." || in == "..") in.clear();
    else {
      std::size_t next = in.find('/', in[0] == '/' ? 1 : 0);
      if (next == std::string::npos) next = in.size();
      out += in.substr(0, next);
      in.erase(0, next);
    }
  }
  return out;
}

// A base with an authority but an empty path merges as if its path were "/". Otherwise the
// reference replaces everything after the base path's last '/', and a base path with no '/' is
// replaced whole. Example: base path "/schemas/a.json" with "b.json" gives "/schemas/b.json".
std::string merge_paths(const UriParts& base, std::string_view reference_path) {
  if (base.authority && base.path.empty()) return "/" + std::string(reference_path);
  auto last = base.path.rfind('/');
  if (last == std::string_view::npos) return std::string(reference_path);
  return std::string(base.path.substr(0, last + 1)) + std::string(reference_path);
}

std::string compose(const std::optional<std::string_view>& scheme, const std::optional<std::string>& authority,
                    const std::string& path, const std::optional<std::string_view>& query,
                    const std::optional<std::string_view>& fragment) {
  std::string out;
  if (scheme) (out += *scheme) += ':';
  if (authority) (out += "//") += *authority;
  out += path;
  if (query) (out += '?') += *query;
  if (fragment) (out += '#') += *fragment;
  return out;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// A reference with its own scheme is taken whole. One with an authority keeps only the base
// scheme. Otherwise the base supplies scheme and authority, and the path is the base's (empty
// reference path), the reference's (starting with '/'), or the two merged. The fragment always
// comes from the reference, so "#foo" against "a.json#bar" gives "a.json#foo".
std::string resolve_uri(std::string_view base_text, std::string_view reference) {
  UriParts ref = parse_uri(reference);
  UriParts base = parse_uri(base_text);
  std::optional<std::string_view> scheme;
  std::optional<std::string> authority;
  std::string path;
  std::optional<std::string_view> query;
  if (ref.scheme) {
    scheme = ref.scheme;
    if (ref.authority) authority = std::string(*ref.authority);
    path = remove_dot_segments(ref.path);
    query = ref.query;
  } else {
    scheme = base.scheme;
    if (ref.authority) {
      authority = std::string(*ref.authority);
      path = remove_dot_segments(ref.path);
      query = ref.query;
    } else {
      if (base.authority) authority = std::string(*base.authority);
      if (ref.path.empty()) {
        path = std::string(base.path);
        // An empty reference path keeps the base path as it is, without dot removal, and keeps the
        // base query unless the reference brings one.
        query = ref.query ? ref.query : base.query;
      } else {
        path = ref.path[0] == '/' ? remove_dot_segments(ref.path) : remove_dot_segments(merge_paths(base, ref.path));
        query = ref.query;
      }
    }
  }
  return compose(scheme, authority, path, query, ref.fragment);
}

std::pair<std::string_view, std::string_view> split_fragment(std::string_view uri) {
  auto hash = uri.find('#');
  if (hash == std::string_view::npos) return {uri, {}};
  return {uri.substr(0, hash), uri.substr(hash + 1)};
}

std::optional<std::string> percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // A '%' needs two hex digits after it, so "%4" at the end or "%zz" fails the whole decode.
    // Each decoded byte is appended as it is, so "%2F" yields '/'.
    if (i + 2 >= text.size()) return std::nullopt;
    int high = hex_value(text[i + 1]), low = hex_value(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

std::optional<std::vector<std::string>> json_pointer_tokens(std::string_view pointer) {
  std::vector<std::string> tokens;
  // An empty pointer names the whole document and yields no tokens.
  if (pointer.empty()) return tokens;
  if (pointer[0] != '/') return std::nullopt;
  std::size_t pos = 1;
  while (true) {
    // Splits at every '/', so a trailing '/' gives a last empty token: "/a/" yields "a" and "".
    std::size_t end = pointer.find('/', pos);
    std::string_view raw = pointer.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    std::string token;
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] != '~') {
        token += raw[i];
      } else if (i + 1 < raw.size() && (raw[i + 1] == '0' || raw[i + 1] == '1')) {
        token += raw[i + 1] == '0' ? '~' : '/';
        ++i;
      } else {
        return std::nullopt;
      }
    }
    tokens.push_back(std::move(token));
    if (end == std::string_view::npos) break;
    pos = end + 1;
  }
  return tokens;
}

}  // namespace quillon
