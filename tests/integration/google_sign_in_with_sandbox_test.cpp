// Google sign-in through the harness with the sandbox playing Google: the
// consent page, its Allow and Deny buttons, and the backend's PKCE check.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "harness_process.hpp"
#include "loopback_client.hpp"

namespace palvinor {
namespace {

using nlohmann::json;
using testing::harnessBinary;
using testing::HarnessProcess;
using testing::loopbackExchange;

// Starts the sandbox binary on port 0 and learns the port it actually bound from its output.
struct SandboxProcess {
  HarnessProcess process{{PALVINOR_SANDBOX_BINARY, "--port", "0", "--quiet"}};
  int port = 0;

  SandboxProcess() {
    // Waits for an unparsed output line saying the server is listening; construction throws if
    // none comes, so no test runs against a sandbox that failed to start.
    auto ready = process.nextMatching([](const json& line) {
      return line.contains("unparsed") &&
             line["unparsed"].get<std::string>().find("listening on") != std::string::npos;
    });
    if (!ready) throw std::runtime_error("the sandbox did not start");
    std::smatch match;
    std::string text = (*ready)["unparsed"];
    std::regex_search(text, match, std::regex(R"(127\.0\.0\.1:(\d+))"));
    port = std::stoi(match.str(1));
  }
};

// The form the consent page shows, as the browser would submit it.
httplib::Params consentForm(const std::string& page, const std::string& decision) {
  httplib::Params form;
  // Copies each hidden input the page renders, by name and value, so the posted decision carries
  // what the page was opened with; the pattern needs that exact attribute order and quoting.
  std::regex hidden(R"re(<input type=hidden name=(\w+) value="([^"]*)">)re");
  for (std::sregex_iterator it(page.begin(), page.end(), hidden), end; it != end; ++it) {
    form.emplace((*it)[1], (*it)[2]);
  }
  // The account picked on the page; the first test expects the signed-in user to have this email.
  form.emplace("email", "admin@example.com");
  form.emplace("decision", decision);
  return form;
}

struct Attempt {
  std::string consentPath;  // the opened URL's path and query, on the sandbox
  int loopbackPort = 0;
};

// Sends google_login under the given id, waits for the harness to report the URL it opened, and
// splits that URL into the consent path on the sandbox and the loopback port.
Attempt startAttempt(HarnessProcess& harness, int id) {
  harness.send({{"id", id}, {"cmd", "google_login"}, {"args", json::object()}});
  auto opened = harness.nextMatching([](const json& line) { return line.contains("opened"); });
  if (!opened) throw std::runtime_error("no browser was opened");
  std::string url = (*opened)["opened"];
  std::smatch port;
  std::regex_search(url, port, std::regex(R"(redirect_uri=http%3A%2F%2F127\.0\.0\.1%3A(\d+))"));
  return {url.substr(url.find("/o/oauth2/v2/auth")), std::stoi(port.str(1))};
}

// Follows the consent page's redirect to the loopback listener.
std::string followRedirect(const httplib::Result& decided, int loopbackPort) {
  // Failures come back as short strings rather than assertions, so the caller's page check fails
  // and prints which step went wrong.
  if (!decided || decided->status != 302) return "no redirect";
  std::string location = decided->get_header_value("Location");
  std::string prefix = "http://127.0.0.1:" + std::to_string(loopbackPort);
  if (!location.starts_with(prefix)) return "redirect elsewhere: " + location;
  auto answer = loopbackExchange(loopbackPort, testing::getRequest(location.substr(prefix.size())));
  return answer.value_or("refused");
}

TEST(GoogleSignInWithSandbox, AllowSignsInAsThePickedAccountAndDenyCancels) {
  SandboxProcess sandbox;
  const std::string base = "http://127.0.0.1:" + std::to_string(sandbox.port);
  // The harness uses the sandbox as its API base, so the sandbox serves both the consent page and
  // the code exchange.
  HarnessProcess harness({harnessBinary(), "--api-base", base});
  httplib::Client browser("127.0.0.1", sandbox.port);

  auto allowed = startAttempt(harness, 1);
  auto consent = browser.Get(allowed.consentPath);
  ASSERT_TRUE(consent);
  ASSERT_EQ(consent->status, 200) << consent->body;
  EXPECT_NE(consent->body.find(">Allow</button>"), std::string::npos);
  EXPECT_NE(consent->body.find(">Deny</button>"), std::string::npos);
  auto page = followRedirect(browser.Post("/oauth/decision", consentForm(consent->body, "allow")),
                             allowed.loopbackPort);
  EXPECT_NE(page.find("<h2>Signed in</h2>"), std::string::npos) << page;
  // The reply to command 1 carries a token in ok; using it on /auth/me shows that the account
  // picked on the consent page is the one signed in.
  auto signedIn = harness.nextMatching([](const json& l) { return l.value("id", 0) == 1; });
  ASSERT_TRUE(signedIn && signedIn->contains("ok")) << (signedIn ? signedIn->dump() : "none");
  httplib::Client api("127.0.0.1", sandbox.port);
  auto me =
      api.Get("/auth/me", {{"Authorization", "Bearer " + (*signedIn)["ok"].get<std::string>()}});
  ASSERT_TRUE(me);
  EXPECT_EQ(json::parse(me->body)["data"]["user"]["email"], "admin@example.com");

  // A second attempt on the same harness reads its own loopback port from its own opened URL.
  auto denied = startAttempt(harness, 2);
  consent = browser.Get(denied.consentPath);
  ASSERT_TRUE(consent);
  page = followRedirect(browser.Post("/oauth/decision", consentForm(consent->body, "deny")),
                        denied.loopbackPort);
  EXPECT_NE(page.find("<h2>Sign-in was not completed</h2>"), std::string::npos) << page;
  // Deny must end command 2 with an err naming access_denied, not a token.
  EXPECT_EQ(harness.nextMatching([](const json& l) { return l.value("id", 0) == 2; }),
            json({{"id", 2}, {"err", "Google sign-in was cancelled (access_denied)"}}));
}

TEST(GoogleSignInWithSandbox, TheExchangeChecksTheVerifierAndUsesACodeOnce) {
  SandboxProcess sandbox;
  httplib::Client browser("127.0.0.1", sandbox.port);
  const std::string redirect = "http://127.0.0.1:1234";
  // RFC 7636 appendix B's pair.
  const std::string verifier = "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk";
  // Posts the decision directly, with no consent page, using a fixed redirect and the challenge
  // half of the pair; allow answers 302 with the code in Location.
  auto decided = browser.Post(
      "/oauth/decision",
      httplib::Params{{"redirect_uri", redirect},
                      {"state", "s"},
                      {"code_challenge", "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"},
                      {"email", "owner@example.com"},
                      {"decision", "allow"}});
  ASSERT_TRUE(decided);
  ASSERT_EQ(decided->status, 302);
  std::smatch code;
  std::string location = decided->get_header_value("Location");
  ASSERT_TRUE(std::regex_search(location, code, std::regex("code=([^&]+)")));
  std::string decoded = httplib::detail::decode_url(code.str(1), true);

  auto exchange = [&](const std::string& withVerifier, const std::string& withRedirect) {
    auto answer = browser.Post(
        "/auth/google/desktop",
        json{{"code", decoded}, {"codeVerifier", withVerifier}, {"redirectUri", withRedirect}}
            .dump(),
        "application/json");
    return answer ? answer->status : 0;
  };
  EXPECT_EQ(exchange(verifier + "x", redirect), 400);
  // A refused exchange used the code up.
  EXPECT_EQ(exchange(verifier, redirect), 400);

  // An authorization request from an unknown client id gets 400 instead of a consent page.
  auto consent = browser.Get("/o/oauth2/v2/auth?client_id=someone-else&redirect_uri=" + redirect);
  ASSERT_TRUE(consent);
  EXPECT_EQ(consent->status, 400);
  // A decision whose redirect is not on loopback is refused rather than sending a code there.
  auto elsewhere = browser.Post(
      "/oauth/decision",
      httplib::Params{{"redirect_uri", "https://evil.example/"}, {"decision", "allow"}});
  ASSERT_TRUE(elsewhere);
  EXPECT_EQ(elsewhere->status, 400);
}

}  // namespace
}  // namespace palvinor
