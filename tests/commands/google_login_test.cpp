/*
 * Runs google_login in the harness against a FakeBackend. The test parses the consent URL the app
 * opened, plays the browser's callback on the loopback redirect port, then checks the page served,
 * the command's reply, and the POST the backend saw. Refusals, stray errors, exchange failures and
 * timeouts are covered the same way. Two unit tests check judgeGoogleCallback's decision table and
 * the PKCE helpers directly.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "commands/auth/google_callback.hpp"
#include "commands/auth/google_loopback_wait.hpp"
#include "commands/auth/pkce.hpp"
#include "harness_process.hpp"
#include "loopback_client.hpp"
#include "support/fake_backend.hpp"

namespace palvinor {
namespace {

using nlohmann::json;
using testing::FakeBackend;
using testing::getRequest;
using testing::harnessBinary;
using testing::HarnessProcess;
using testing::loopbackExchange;
using testing::Reply;
using testing::tokenAnswer;

using Pairs = std::vector<std::pair<std::string, std::string>>;

std::string percentDecode(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // '+' becomes a space and "%XX" is read as base 16, so "a%2Fb+c" becomes "a/b c".
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

struct OpenedUrl {
  std::string endpoint;
  Pairs query;
  std::string value(const std::string& key) const {
    for (const auto& [k, v] : query) {
      if (k == key) return v;
    }
    return {};
  }
  int port() const { return std::stoi(value("redirect_uri").substr(17)); }
};

// Pairs are kept in URL order with repeats, which lets the test check the exact key order; value()
// then returns the first match.
OpenedUrl splitUrl(const std::string& url) {
  OpenedUrl opened;
  auto question = url.find('?');
  opened.endpoint = url.substr(0, question);
  std::string rest = url.substr(question + 1);
  std::size_t start = 0;
  while (start <= rest.size()) {
    auto end = rest.find('&', start);
    auto pair = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
    auto equals = pair.find('=');
    opened.query.emplace_back(pair.substr(0, equals), percentDecode(pair.substr(equals + 1)));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return opened;
}

const std::string kSignedInPage =
    "<!doctype html><meta charset=utf-8><title>Palvinor</title><body "
    "style=\"font-family:system-ui;display:flex;justify-content:center;padding-top:18vh\"><div "
    "style=\"text-align:center\"><h2>Signed in</h2><p>You can close this tab and return to the "
    "Palvinor desktop app.</p></div>";
const std::string kNotCompletedPage =
    "<!doctype html><meta charset=utf-8><title>Palvinor</title><body "
    "style=\"font-family:system-ui;display:flex;justify-content:center;padding-top:18vh\"><div "
    "style=\"text-align:center\"><h2>Sign-in was not completed</h2><p>You can close this tab and "
    "try again from the app.</p></div>";

std::string bodyOf(const std::optional<std::string>& answer) {
  if (!answer) return "<refused>";
  auto split = answer->find("\r\n\r\n");
  // Everything after the first blank line is the body; "<refused>" marks a connection that got no
  // answer.
  return split == std::string::npos ? *answer : answer->substr(split + 4);
}

struct GoogleSignIn {
  FakeBackend backend;
  std::unique_ptr<HarnessProcess> harness;

  explicit GoogleSignIn(std::vector<std::string> env = {}) {
    // env entries reach the harness process, e.g. to shorten the callback wait.
    harness = std::make_unique<HarnessProcess>(
        std::vector<std::string>{harnessBinary(), "--api-base", backend.baseUrl()}, env);
  }

  // Starts google_login and answers the URL the app asked the browser to open.
  OpenedUrl start(int id) {
    // send() rather than invoke(): the reply comes only after the callback, so the opened line
    // must be read first.
    harness->send({{"id", id}, {"cmd", "google_login"}, {"args", json::object()}});
    auto opened = harness->nextMatching([](const json& line) { return line.contains("opened"); });
    EXPECT_TRUE(opened.has_value());
    return splitUrl(opened ? (*opened)["opened"].get<std::string>() : "x?redirect_uri=");
  }

  json reply(int id) {
    // The reply waits on the backend exchange, hence the longer 20 s timeout.
    auto line = harness->nextMatching([id](const json& l) { return l.value("id", -1) == id; },
                                      std::chrono::seconds(20));
    return line ? *line : json("no reply");
  }
};

TEST(GoogleLogin, OpensTheConsentPageWithTheEightKeysInOrderAndAValidPkcePair) {
  GoogleSignIn signIn;
  auto url = signIn.start(1);
  EXPECT_EQ(url.endpoint, "http://127.0.0.1:5000/o/oauth2/v2/auth");
  std::vector<std::string> keys;
  for (const auto& [key, value] : url.query) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"client_id", "redirect_uri", "response_type", "scope",
                                            "code_challenge", "code_challenge_method", "state",
                                            "prompt"}));
  EXPECT_EQ(url.value("client_id"), "palvinor-desktop-dev.apps.googleusercontent.com");
  EXPECT_EQ(url.value("redirect_uri"), "http://127.0.0.1:" + std::to_string(url.port()));
  EXPECT_EQ(url.value("response_type"), "code");
  EXPECT_EQ(url.value("scope"), "openid email profile");
  EXPECT_EQ(url.value("code_challenge_method"), "S256");
  EXPECT_EQ(url.value("prompt"), "select_account");
  EXPECT_EQ(url.value("code_challenge").size(), 43u);
  // state is 22 characters of the base64url alphabet, with no padding or other characters.
  EXPECT_EQ(url.value("state").size(), 22u);
  EXPECT_EQ(url.value("state").find_first_not_of(
                "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
            std::string::npos);

  // The browser's icon request does not end the attempt.
  auto icon = loopbackExchange(url.port(), getRequest("/favicon.ico"));
  ASSERT_TRUE(icon.has_value());
  EXPECT_TRUE(icon->starts_with("HTTP/1.1 404 Not Found\r\n")) << *icon;
  EXPECT_EQ(bodyOf(icon), "");

  // The token answer must be queued before the callback, because the exchange starts as soon as
  // the code arrives.
  signIn.backend.answer("/auth/google/desktop", Reply{200, tokenAnswer("access-G", "refresh-G")});
  auto answer = loopbackExchange(
      url.port(), getRequest("/?state=" + url.value("state") + "&code=a%2Fb+c&scope=email"));
  EXPECT_EQ(bodyOf(answer), kSignedInPage);
  EXPECT_EQ(signIn.reply(1), json({{"id", 1}, {"ok", "access-G"}}));

  auto requests = signIn.backend.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  auto body = json::parse(requests[0].body);
  EXPECT_EQ(body["code"], "a/b c");
  EXPECT_EQ(body["redirectUri"], url.value("redirect_uri"));
  const std::string verifier = body["codeVerifier"];
  EXPECT_EQ(verifier.size(), 43u);
  // The challenge in the URL must be derived from the verifier later sent to the backend; this
  // ties the two requests to one PKCE pair.
  EXPECT_EQ(codeChallengeFor(verifier), url.value("code_challenge"));
  // A successful exchange leaves a stored session.
  EXPECT_EQ(signIn.harness->invoke(2, "has_session"), json({{"id", 2}, {"ok", true}}));
  // The listener is gone once the callback was handled.
  EXPECT_FALSE(loopbackExchange(url.port(), getRequest("/?code=x")).has_value());
}

TEST(GoogleLogin, RefusalsEndTheAttemptWithTheirTextAndNeverCallTheBackend) {
  struct Case {
    std::string query;  // "{state}" stands for the attempt's state
    std::string page;
    std::string error;
  };
  const Case cases[] = {
      {"code=abc&state=wrong", kNotCompletedPage, kGoogleStateMismatch},
      {"code=abc", kNotCompletedPage, kGoogleStateMismatch},
      {"error=access_denied&state={state}", kNotCompletedPage,
       "Google sign-in was cancelled (access_denied)"},
      {"code=abc&state={state}&error=a%20b", kNotCompletedPage,
       "Google sign-in was cancelled (a b)"},
      // A key given twice counts with its later value.
      {"state=wrong&code=abc&state={state}&error=x&error=late", kNotCompletedPage,
       "Google sign-in was cancelled (late)"},
  };
  GoogleSignIn signIn;
  int id = 0;
  for (const auto& c : cases) {
    auto url = signIn.start(++id);
    std::string query = c.query;
    if (auto at = query.find("{state}"); at != std::string::npos) {
      // 7 is the length of "{state}".
      query.replace(at, 7, url.value("state"));
    }
    EXPECT_EQ(bodyOf(loopbackExchange(url.port(), getRequest("/?" + query))), c.page) << query;
    EXPECT_EQ(signIn.reply(id), json({{"id", id}, {"err", c.error}})) << query;
  }
  // No case reaches the token exchange, so no session is stored either.
  EXPECT_TRUE(signIn.backend.requests().empty());
  EXPECT_EQ(signIn.harness->invoke(99, "has_session"), json({{"id", 99}, {"ok", false}}));
}

TEST(GoogleLogin, AnErrorWithoutTheAttemptsStateIsAStrayAndTheWaitGoesOn) {
  GoogleSignIn signIn;
  signIn.backend.answer("/auth/google/desktop", Reply{200, tokenAnswer("access-G", "refresh-G")});
  auto url = signIn.start(1);
  const std::string state = url.value("state");
  // Each error lacks the attempt's exact state: missing, wrong, empty, or one with an extra
  // character. The last query has the right state first, but the later "wrong" value counts, so it
  // is a stray too.
  for (const std::string& query : std::vector<std::string>{
           "error=access_denied", "error=access_denied&state=wrong", "state=&error=x",
           "state=" + state + "x&error=x", "error=x&state=" + state + "&state=wrong"}) {
    auto answer = loopbackExchange(url.port(), getRequest("/?" + query));
    ASSERT_TRUE(answer.has_value()) << query;
    EXPECT_TRUE(answer->starts_with("HTTP/1.1 404 Not Found\r\n")) << query << ": " << *answer;
  }
  // The attempt is still open and completes with the right state.
  EXPECT_EQ(bodyOf(loopbackExchange(url.port(), getRequest("/?code=abc&state=" + state))),
            kSignedInPage);
  EXPECT_EQ(signIn.reply(1), json({{"id", 1}, {"ok", "access-G"}}));
}

// Each GoogleCallback is built as code, state, error. An error ends the attempt only with the
// expected state; a code with any other state is a mismatch.
TEST(GoogleCallback, AnErrorCountsOnlyWithTheExpectedState) {
  struct Case {
    GoogleCallback callback;
    CallbackOutcome outcome;
  };
  const std::string good = "expected-state";
  const Case cases[] = {
      {{std::nullopt, good, "denied"}, SignInCancelled{"denied"}},
      {{"code", good, "denied"}, SignInCancelled{"denied"}},
      {{std::nullopt, std::nullopt, "denied"}, KeepWaiting{}},
      {{std::nullopt, "other", "denied"}, KeepWaiting{}},
      {{std::nullopt, "", "denied"}, KeepWaiting{}},
      // A code with a wrong state still ends the attempt, error or not.
      {{"code", "other", "denied"}, StateMismatch{}},
      {{"code", std::nullopt, std::nullopt}, StateMismatch{}},
      {{"code", good, std::nullopt}, CodeReceived{"code"}},
      {{std::nullopt, good, std::nullopt}, KeepWaiting{}},
  };
  for (const auto& c : cases) {
    auto outcome = judgeGoogleCallback(c.callback, good);
    SCOPED_TRACE(c.callback.error.value_or("-") + "/" + c.callback.state.value_or("-"));
    // The variant index is compared first, so the std::get calls below cannot throw.
    ASSERT_EQ(outcome.index(), c.outcome.index());
    if (auto* cancelled = std::get_if<SignInCancelled>(&outcome)) {
      EXPECT_EQ(cancelled->error, std::get<SignInCancelled>(c.outcome).error);
    }
    if (auto* received = std::get_if<CodeReceived>(&outcome)) {
      EXPECT_EQ(received->code, std::get<CodeReceived>(c.outcome).code);
    }
  }
}

TEST(GoogleLogin, ExchangeFailuresNameTheStatusAndReason) {
  struct Case {
    Reply backendReply;
    std::string error;
  };
  // The error is "status:message" when the body is JSON with a string message, otherwise
  // "status:Google login failed". A 200 without usable tokens gives a "parse: " error, whose text
  // varies.
  const Case cases[] = {
      {Reply{400, R"({"message":"Invalid authorization code"})"}, "400:Invalid authorization code"},
      {Reply{502, "<html>Bad gateway</html>", "text/html"}, "502:Google login failed"},
      {Reply{401, R"({"message":["a","b"]})"}, "401:Google login failed"},
      {Reply{200, R"({"data":{}})"}, ""},  // "parse: …"
  };
  GoogleSignIn signIn;
  int id = 0;
  for (const auto& c : cases) {
    signIn.backend.answer("/auth/google/desktop", c.backendReply);
    auto url = signIn.start(++id);
    // The browser is always shown the signed-in page, even when the later exchange fails.
    EXPECT_EQ(
        bodyOf(loopbackExchange(url.port(), getRequest("/?code=abc&state=" + url.value("state")))),
        kSignedInPage);
    auto reply = signIn.reply(id);
    if (c.error.empty()) {
      EXPECT_TRUE(reply.value("err", "").starts_with("parse: ")) << reply.dump();
    } else {
      EXPECT_EQ(reply, json({{"id", id}, {"err", c.error}}));
    }
  }
  EXPECT_EQ(signIn.harness->invoke(99, "has_session"), json({{"id", 99}, {"ok", false}}));
}

TEST(GoogleLogin, NoCallbackBeforeTheDeadlineTimesOutAndClosesThePort) {
  // A 400 ms wait lets the timeout happen without a callback.
  GoogleSignIn signIn({"PALVINOR_TEST_GOOGLE_WAIT_MS=400"});
  EXPECT_EQ(signIn.harness->invoke(1, "google_login_available"), json({{"id", 1}, {"ok", true}}));
  auto url = signIn.start(2);
  EXPECT_EQ(signIn.reply(2), json({{"id", 2}, {"err", kGoogleTimeout}}));
  EXPECT_FALSE(loopbackExchange(url.port(), getRequest("/?code=abc")).has_value());
}

TEST(GoogleLogin, NetworkFailureOfTheExchange) {
  // The exchange goes to an endpoint that cannot answer, so the reply must be a "network: " error.
  testing::DeadEndpoint dead;
  HarnessProcess harness({harnessBinary(), "--api-base", dead.baseUrl()});
  harness.send({{"id", 1}, {"cmd", "google_login"}, {"args", json::object()}});
  auto opened = harness.nextMatching([](const json& line) { return line.contains("opened"); });
  ASSERT_TRUE(opened.has_value());
  auto url = splitUrl((*opened)["opened"]);
  loopbackExchange(url.port(), getRequest("/?code=abc&state=" + url.value("state")));
  auto reply = harness.nextMatching([](const json& l) { return l.value("id", -1) == 1; },
                                    std::chrono::seconds(30));
  ASSERT_TRUE(reply.has_value());
  EXPECT_TRUE((*reply).value("err", "").starts_with("network: ")) << reply->dump();
}

TEST(Pkce, VerifierAndChallengeFollowS256) {
  auto values = makePkceValues();
  ASSERT_TRUE(values.ok());
  EXPECT_EQ(values.value().verifier.size(), 43u);
  EXPECT_EQ(values.value().state.size(), 22u);
  EXPECT_EQ(values.value().challenge, codeChallengeFor(values.value().verifier));
  EXPECT_NE(makePkceValues().value().verifier, values.value().verifier);
  // RFC 7636 appendix B.
  EXPECT_EQ(codeChallengeFor("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
            "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
  // base64url uses '-' and '_' and drops '=' padding, so one byte gives two characters.
  EXPECT_EQ(base64UrlEncode("\xfb\xff"), "-_8");
  EXPECT_EQ(base64UrlEncode("f"), "Zg");
  EXPECT_EQ(base64UrlEncode("foo"), "Zm9v");
}

}  // namespace
}  // namespace palvinor
