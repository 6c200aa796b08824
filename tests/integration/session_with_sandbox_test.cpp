// The native session commands, run through the harness against the sandbox:
// sign in with an e-mail code, refresh with rotation, sign out.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "harness_process.hpp"
#include "lib/http_client.hpp"

namespace palvinor {
namespace {

using nlohmann::json;
using testing::harnessBinary;
using testing::HarnessProcess;

// Waits for the first sandbox output line that is not JSON (the harness puts it under "unparsed")
// and contains "listening on", then takes the loopback base address from it. With port 0 the
// system picks the port, so this line is the only place the test can learn it. Throws with the
// sandbox's stderr if that line never arrives, and with the line itself if it holds no address.
std::string startSandbox(HarnessProcess& sandbox) {
  auto ready = sandbox.nextMatching([](const json& line) {
    return line.contains("unparsed") &&
           line["unparsed"].get<std::string>().find("listening on") != std::string::npos;
  });
  if (!ready) throw std::runtime_error("the sandbox did not start: " + sandbox.stderrText());
  std::smatch match;
  std::string text = (*ready)["unparsed"];
  if (!std::regex_search(text, match, std::regex(R"(http://127\.0\.0\.1:\d+)"))) {
    throw std::runtime_error("no address in: " + text);
  }
  return match.str();
}

TEST(SessionWithSandbox, SignInRefreshAndSignOut) {
  // The sandbox is started with a fixed code, so the test knows the right one-time code ahead of
  // time and sends it at the second verify_otp.
  HarnessProcess sandbox(
      {PALVINOR_SANDBOX_BINARY, "--port", "0", "--fixed-code", "123456", "--quiet"});
  const std::string base = startSandbox(sandbox);
  // The harness is given the address found above, so it can only be started after startSandbox has
  // returned.
  HarnessProcess harness({harnessBinary(), "--api-base", base, "--credentials", "memory"});

  HttpGlobalInit init;
  HttpClient http;
  // Asks for a code straight over HTTP, as the page would, before the harness verifies it. Any 2xx
  // status passes: status / 100 is 2 for 200 and also for 204.
  auto asked = http.send({"POST",
                          base + "/auth/login/email",
                          {{"Content-Type", "application/json"}},
                          R"({"email":"owner@example.com"})"});
  ASSERT_TRUE(asked.ok()) << asked.error();
  ASSERT_EQ(asked.value().status / 100, 2) << asked.value().body;

  // There is no session before sign-in. A wrong code must be refused with an error that starts
  // with the HTTP status "400:".
  EXPECT_EQ(harness.invoke(1, "has_session")["ok"], false);
  auto wrong = harness.invoke(2, "verify_otp", {{"email", "owner@example.com"}, {"otp", "000000"}});
  ASSERT_TRUE(wrong.contains("err"));
  EXPECT_TRUE(wrong["err"].get<std::string>().starts_with("400:")) << wrong;

  auto signedIn =
      harness.invoke(3, "verify_otp", {{"email", "owner@example.com"}, {"otp", "123456"}});
  ASSERT_TRUE(signedIn.contains("ok")) << signedIn;
  const std::string access = signedIn["ok"];
  EXPECT_EQ(harness.invoke(4, "has_session")["ok"], true);

  // The access token that verify_otp returned is sent to /auth/me, which shows the server accepts
  // it for this user.
  auto me = http.send({"GET", base + "/auth/me", {{"Authorization", "Bearer " + access}}, ""});
  ASSERT_TRUE(me.ok());
  EXPECT_EQ(me.value().status, 200);
  EXPECT_EQ(json::parse(me.value().body)["data"]["user"]["email"], "owner@example.com");

  // Each refresh rotates the stored token; the sandbox refuses a reused one,
  // so two refreshes in a row only succeed if the first stored its new token.
  auto first = harness.invoke(5, "refresh_session");
  auto second = harness.invoke(6, "refresh_session");
  ASSERT_TRUE(first.contains("ok")) << first;
  ASSERT_TRUE(second.contains("ok")) << second;

  // Sign-out answers null. After it, has_session is false and a refresh reports SESSION_EXPIRED.
  EXPECT_EQ(harness.invoke(7, "logout")["ok"], nullptr);
  EXPECT_EQ(harness.invoke(8, "has_session")["ok"], false);
  EXPECT_EQ(harness.invoke(9, "refresh_session")["err"], "SESSION_EXPIRED");
}

}  // namespace
}  // namespace palvinor
