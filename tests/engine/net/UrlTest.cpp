/*
 * Checks URL text handling with tables of input and expected result: percent-encoding in both
 * directions, splitting a URL into parts, and telling loopback hosts from others. The last check
 * ties this to Reachability, which must accept a loopback URL by default.
 */
#include <gtest/gtest.h>

#include "engine/net/Reachability.h"
#include "engine/net/Url.h"

namespace engine {
namespace {

TEST(Url, EncodesQueryComponents) {
  // The row with a NUL passes its length of 2, because a view built from the bare literal would
  // end at that first byte.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"a.b-c", "a.b-c"},  // identifiers of letters, digits, hyphens and dots pass unchanged
      {"Android", "Android"},
      {"under_score~tilde", "under_score~tilde"},
      {"a b", "a%20b"},
      {"a+b=c&d", "a%2Bb%3Dc%26d"},
      {"/?#[]@!$'()*,;:", "%2F%3F%23%5B%5D%40%21%24%27%28%29%2A%2C%3B%3A"},
      {"100%", "100%25"},
      {"테스트", "%ED%85%8C%EC%8A%A4%ED%8A%B8"},
      {std::string_view("\0\n", 2), "%00%0A"},
      {"", ""},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(Url::EncodeComponent(plain), encoded) << plain;
    Result<std::string> decoded = Url::DecodeComponent(encoded);
    ASSERT_TRUE(decoded) << encoded;
    EXPECT_EQ(*decoded, plain);
  }
  // Decoding accepts lower-case hex and leaves a plus sign as it is, not as a space.
  EXPECT_EQ(*Url::DecodeComponent("a+b%2b"), "a+b+");
  for (std::string_view bad : {"%", "%2", "%zz", "abc%4"})
    EXPECT_FALSE(Url::DecodeComponent(bad)) << bad;
}

TEST(Url, ParsesAndRecognisesLoopbackHosts) {
  Result<Url::Parts> parts = Url::Parse("HTTPS://Example.com:8443/api/Game?x=1");
  ASSERT_TRUE(parts) << parts.errorMessage();
  EXPECT_EQ(parts->scheme, "https");
  EXPECT_EQ(parts->port, 8443);
  // Without a port in the URL, the scheme supplies it: 443 for https.
  EXPECT_EQ(Url::Parse("https://example.com/")->port, 443);
  EXPECT_FALSE(Url::Parse("not a url"));
  EXPECT_FALSE(Url::Parse("/relative/path"));

  const std::pair<std::string_view, bool> hosts[] = {
      {"localhost", true},
      {"LOCALHOST.", true},
      {"127.0.0.1", true},
      {"127.255.0.9", true},
      {"::1", true},
      {"[::1]", true},
      {"::ffff:127.0.0.1", true},
      {"128.0.0.1", false},
      {"10.0.0.1", false},
      {"localhost.example.com", false},
      {"example.com", false},
      {"", false},
      {"::2", false},
  };
  for (const auto& [host, loopback] : hosts) EXPECT_EQ(Url::IsLoopbackHost(host), loopback) << host;
  EXPECT_TRUE(Url::IsLoopbackUrl("http://[::1]:8080/x"));
  EXPECT_FALSE(Url::IsLoopbackUrl("http://127.0.0.1.example.com/"));
  EXPECT_TRUE(Reachability::Default("http://127.0.0.1:1/")) << "loopback needs no network";
}

}  // namespace
}  // namespace engine
