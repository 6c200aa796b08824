/*
 * Checks contentSecurityPolicy, which builds a policy string from four CspHosts and an optional
 * list of script hashes, and inlineScriptHashes, which derives those hashes from page HTML. The
 * expected string fixes the directives in alphabetical order and shows where each host lands.
 */
#include "lib/csp.hpp"

#include <gtest/gtest.h>

namespace palvinor {
namespace {

TEST(ContentSecurityPolicy, ListsTheDirectivesInOrderWithTheConfiguredHosts) {
  // As the expected output shows, the first two hosts become https origins in connect-src and
  // img-src, the third becomes a wildcard subdomain, and the fourth appears only in img-src.
  CspHosts hosts{"api.example.com", "api2.example.com", "storage.example", "cdn.example.com"};
  EXPECT_EQ(contentSecurityPolicy(hosts),
            "base-uri 'self'; "
            "connect-src 'self' ipc: http://ipc.localhost http://127.0.0.1:5000 "
            "http://127.0.0.1:9000 https://api.example.com https://api2.example.com "
            "https://*.storage.example; "
            "default-src 'self'; "
            "font-src 'self' data:; "
            "form-action 'self'; "
            "frame-src 'none'; "
            "img-src 'self' data: blob: http://127.0.0.1:5000 http://127.0.0.1:9000 "
            "https://api.example.com https://api2.example.com https://*.storage.example "
            "https://cdn.example.com; "
            "object-src 'none'; "
            "script-src 'self'; "
            "style-src 'self' 'unsafe-inline'");
}

TEST(ContentSecurityPolicy, AdmitsTheHashedInlineScriptsOnly) {
  CspHosts hosts{"a.example", "b.example", "s.example", "c.example"};
  // Each hash is quoted and appended to script-src after 'self', in the order given.
  auto policy = contentSecurityPolicy(hosts, {"sha256-AAA=", "sha256-BBB="});
  EXPECT_NE(policy.find("; script-src 'self' 'sha256-AAA=' 'sha256-BBB='; style-src"),
            std::string::npos);
  // style-src comes last and ends without a semicolon, so this search could only match if
  // 'unsafe-inline' appeared in an earlier directive such as script-src.
  EXPECT_EQ(policy.find("unsafe-inline';"), std::string::npos);
}

TEST(ContentSecurityPolicy, HashesEachAttributeFreeInlineScript) {
  // Known digests: SHA-256 of "" and of "alert(1)", base64.
  const std::string empty = "sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU=";
  const std::string alert = "sha256-bhHHL3z2vDgxUt0W3dWQOrprscmda2Y5pLsLg4GF+pI=";
  struct Case {
    const char* page;
    std::vector<std::string> expected;
  };
  // Only a script with no attributes and a closing tag yields a hash, one per script in page
  // order; an empty script still yields the hash of "".
  const Case cases[] = {
      {"<head><script>alert(1)</script></head>", {alert}},
      {"<script></script><p>x</p><script>alert(1)</script>", {empty, alert}},
      // Scripts with a source or other attributes load under 'self'; an
      // unclosed script is not a script the page can run.
      {R"(<script src="/a.js"></script><script type="module">alert(1)</script>)", {}},
      {"<script>alert(1)", {}},
      {"no scripts", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    EXPECT_EQ(inlineScriptHashes(c.page), c.expected);
  }
}

TEST(ContentSecurityPolicy, BuildHostsComeFromTheProfile) {
  // With the build's hosts and no hashes, script-src is 'self' alone, which is why it is followed
  // directly by a semicolon.
  auto policy = contentSecurityPolicy(cspHostsFromBuild());
  EXPECT_EQ(policy.find("script-src 'self';") != std::string::npos, true);
  EXPECT_EQ(policy.find("unsafe-eval"), std::string::npos);
}

}  // namespace
}  // namespace palvinor
