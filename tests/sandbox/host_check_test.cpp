/*
 * Checks that the sandbox answers only requests whose Host header names its own loopback address
 * and listening port. Raw requests from requestWithHostLines go through exchangeRaw, so Host lines
 * can be wrong, doubled or absent, and each case expects a set status and JSON message. The
 * httplib client and a CORS preflight must still get through, and isOwnHost is probed directly for
 * its port rules.
 */
#include <gtest/gtest.h>

#include "http/request_screen.hpp"
#include "support/raw_http.hpp"
#include "support/test_sandbox.hpp"

namespace palvinor::sandbox::testing {
namespace {

using nlohmann::json;

// Targets a route that needs sign-in, so an accepted Host shows as 401 while a refused one shows
// as 421 or 400 before authentication is reached. hostLines is inserted as given, so each entry
// must end in CRLF, and an empty string yields a request with no Host header at all.
std::string requestWithHostLines(const std::string& hostLines) {
  return "GET /ai-model-config-provider/ai-models HTTP/1.1\r\n" + hostLines +
         "Connection: close\r\n\r\n";
}

// A page on attacker.example whose name was rebound to 127.0.0.1 reaches the sandbox's
// socket but still names its own host; the app, the UI and the tests name the sandbox.
TEST(HostCheck, OnlyTheSandboxsOwnHostIsAnswered) {
  TestSandbox sandbox;
  const std::string port = std::to_string(sandbox.port());
  // The neighbouring port, with 65535 wrapping to 1 so it stays a valid port that never equals the
  // real one; port 5000 gives 5001.
  const std::string otherPort = std::to_string(sandbox.port() == 65535 ? 1 : sandbox.port() + 1);
  const std::vector<std::tuple<std::string, int, std::string>> cases = {
      {"Host: 127.0.0.1:" + port + "\r\n", 401, "Unauthorized"},
      {"Host: localhost:" + port + "\r\n", 401, "Unauthorized"},
      {"Host: LocalHost:" + port + "\r\n", 401, "Unauthorized"},
      {"Host: attacker.example:" + port + "\r\n", 421,
       "This server only answers requests for its own address"},
      {"Host: attacker.example\r\n", 421, "This server only answers requests for its own address"},
      {"Host: localhost.attacker.example:" + port + "\r\n", 421,
       "This server only answers requests for its own address"},
      {"Host: 127.0.0.1.nip.io:" + port + "\r\n", 421,
       "This server only answers requests for its own address"},
      {"Host: 127.0.0.1:" + otherPort + "\r\n", 421,
       "This server only answers requests for its own address"},
      {"Host: 127.0.0.1\r\n", 421, "This server only answers requests for its own address"},
      {"Host: [::1]:" + port + "\r\n", 421,
       "This server only answers requests for its own address"},
      {"Host: 127.0.0.1:" + port + "\r\nHost: attacker.example\r\n", 400,
       "More than one Host header"},
      {"", 400, "Missing Host header"},
  };
  for (const auto& [hostLines, status, message] : cases) {
    SCOPED_TRACE(hostLines);
    const auto answer = exchangeRaw(sandbox.port(), requestWithHostLines(hostLines));
    ASSERT_TRUE(answer);
    EXPECT_EQ(statusOf(*answer), status);
    // Parsing without exceptions turns a non-JSON body into a discarded value, so a bad body fails
    // the comparison instead of aborting the loop.
    EXPECT_EQ(json::parse(bodyOf(*answer), nullptr, false)["message"], message);
  }
}

TEST(HostCheck, TheClientLibraryAndPreflightsPass) {
  TestSandbox sandbox;
  // httplib's client names the host as the app's curl and the browser do.
  EXPECT_EQ(sandbox.get("/ai-model-config-provider/ai-models")->status, 401);
  // The preflight carries no token, and 204 shows it gets past both the host check and sign-in.
  auto preflight = sandbox.client().Options(
      "/auth/me", {{"Origin", "http://127.0.0.1:9000"}, {"Access-Control-Request-Method", "GET"}});
  ASSERT_TRUE(preflight);
  EXPECT_EQ(preflight->status, 204);
}

TEST(HostCheck, ThePortIsTheOneListenedOn) {
  EXPECT_TRUE(isOwnHost("127.0.0.1:5000", 5000));
  // A listening port of 0 matches no Host.
  EXPECT_FALSE(isOwnHost("127.0.0.1:5000", 0));
  // The port is compared as text, so a leading zero is refused even though its value is 5000.
  EXPECT_FALSE(isOwnHost("127.0.0.1:05000", 5000));
  EXPECT_FALSE(isOwnHost("127.0.0.1:", 5000));
  EXPECT_FALSE(isOwnHost("", 5000));
  // A Host without a port is taken as port 80.
  EXPECT_TRUE(isOwnHost("localhost", 80));
}

}  // namespace
}  // namespace palvinor::sandbox::testing
