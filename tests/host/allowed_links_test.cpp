/*
 * Checks that is_allowed_link accepts only exact https addresses: the site domain and its
 * subdomains with a path after the host, and two syntax reference pages as whole addresses. Scheme
 * and path letters are compared case-sensitively. Any other host, the domain used as a prefix of
 * another host or inside a path, a missing slash, or an added query string is refused.
 */
#include "host/links/allowed_links.h"

#include <gtest/gtest.h>

#include <string>

using quillon::host::is_allowed_link;

TEST(AllowedLinks, OnlyHttpsOnTheProductHosts) {
  const std::string d = QUILLON_SITE_DOMAIN;
  EXPECT_TRUE(is_allowed_link("https://downloads." + d + "/quillon-0.1.9.deb"));
  EXPECT_TRUE(is_allowed_link("https://" + d + "/"));
  EXPECT_TRUE(is_allowed_link("https://app." + d + "/x"));
  EXPECT_TRUE(is_allowed_link("https://www." + d + "/download"));

  EXPECT_FALSE(is_allowed_link("http://" + d + "/"));             // not https
  EXPECT_FALSE(is_allowed_link("HTTPS://" + d + "/"));            // case-sensitive
  EXPECT_FALSE(is_allowed_link("https://" + d));                  // no final slash
  EXPECT_FALSE(is_allowed_link("https://" + d + ".evil.com/"));   // another host
  EXPECT_FALSE(is_allowed_link("https://evil.com/" + d + "/"));
  EXPECT_FALSE(is_allowed_link("file:///etc/passwd"));
  EXPECT_FALSE(is_allowed_link(""));
}

TEST(AllowedLinks, TheSyntaxReferencePagesOnlyAsWholeAddresses) {
  EXPECT_TRUE(is_allowed_link("https://jqlang.org/manual/"));
  EXPECT_TRUE(is_allowed_link("https://goessner.net/articles/JsonPath/"));

  EXPECT_FALSE(is_allowed_link("https://jqlang.org/manual/evil"));
  EXPECT_FALSE(is_allowed_link("https://jqlang.org/manual"));
  EXPECT_FALSE(is_allowed_link("https://jqlang.org/"));
  EXPECT_FALSE(is_allowed_link("http://jqlang.org/manual/"));
  EXPECT_FALSE(is_allowed_link("https://goessner.net/articles/JsonPath/?x=1"));
  EXPECT_FALSE(is_allowed_link("https://goessner.net/articles/jsonpath/"));
}
