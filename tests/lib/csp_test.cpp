#include "lib/csp.hpp"

#include <gtest/gtest.h>

namespace palvinor {
namespace {

TEST(ContentSecurityPolicy, ListsTheDirectivesInOrderWithTheConfiguredHosts) {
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

TEST(ContentSecurityPolicy, BuildHostsComeFromTheProfile) {
  auto policy = contentSecurityPolicy(cspHostsFromBuild());
  EXPECT_EQ(policy.find("script-src 'self';") != std::string::npos, true);
  EXPECT_EQ(policy.find("unsafe-eval"), std::string::npos);
}

}  // namespace
}  // namespace palvinor
