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
