/*
 * Builds the program's identity texts and address lists from build-time values. The lists are
 * built on first use and kept for the rest of the run.
 */
#include "host/common/identity.h"

namespace quillon::host {

std::string about_text() {
  const char* bullet = "\u2022 ";
  std::string text;
  text += std::string(kProductName) + " " + kVersion + "\n";
  text += "Privacy-first local JSON workspace for Linux.\n";
  text += "\n";
  text += "Core tools:\n";
  text += std::string(bullet) + "Text editor, tree, graph, node, and table views\n";
  text += std::string(bullet) + "Stats, jq, and JSONPath filters\n";
  text += std::string(bullet) + "Diff, schema, types, encoder/decoder, JWT decoder, and text compare\n";
  text += "\n";
  text += "JSON stays on this computer. No sign-in, AI, or cloud features.\n";
  text += "\n";
  text += std::string("Website: ") + QUILLON_SITE_URL + "\n";
  text += std::string("Web app: ") + QUILLON_WEBAPP_URL;
  return text;
}

const std::vector<std::string>& allowed_link_prefixes() {
  // Each prefix ends in "/", so a URL whose host merely begins with the domain text followed by
  // other characters does not match.
  static const std::vector<std::string> prefixes = {
      std::string("https://downloads.") + QUILLON_SITE_DOMAIN + "/",
      std::string("https://") + QUILLON_SITE_DOMAIN + "/",
      std::string("https://app.") + QUILLON_SITE_DOMAIN + "/",
      std::string("https://www.") + QUILLON_SITE_DOMAIN + "/",
  };
  return prefixes;
}

const std::vector<std::string>& manifest_endpoints() {
  // The order given at build time is the order the update check tries them.
  static const std::vector<std::string> endpoints = {QUILLON_MANIFEST_URLS};
  return endpoints;
}

}  // namespace quillon::host
