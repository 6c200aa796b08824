/*
 * Tests the embeddable chatbot's deployment features through a TestSandbox: the pure
 * origin-allowlist and frame-ancestors helpers, the owner's PATCH routes for domains, rate limits
 * and the login whitelist, and the visitor routes under /api/embed. The DeployRoutes fixture signs
 * in the demo owner before each test and wraps the owner's authorised calls and the visitor's
 * Origin-bearing posts. A visitor must open a session before chatting, because "chat" only accepts
 * a token issued by "session". The login tests start a sandbox on a database file prepared
 * beforehand, and rate-limit windows are crossed by advancing the sandbox clock.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "chatbots/chatbot_store.hpp"
#include "core/ids.hpp"
#include "db/database.hpp"
#include "deploy/origin_allowlist.hpp"
#include "seed/demo_accounts.hpp"
#include "seed/demo_chatbots.hpp"
#include "support/test_sandbox.hpp"

namespace palvinor::sandbox::testing {
namespace {

using nlohmann::json;

// Every route in this file targets the Acme Support bot, and kPage is the default visitor Origin;
// it is never put on the bot's domain list, so it is refused once domain checking is on.
const std::string kAcme = kAcmeSupportChatbotId;
const std::string kPage = "http://127.0.0.1:8123";

// The table states the matching rules. Hosts compare without case and ignore a trailing slash on
// the entry. An entry without a port admits any port, while an entry with a port must match it,
// with 443 taken as the https default. An entry with a scheme must match the scheme. There is no
// prefix, suffix or subdomain matching. "null", empty origins and origins carrying a path are
// refused, and an entry with extra text after the host never matches.
TEST(OriginAllowlist, MatchesHostsPortsAndSchemesAsTyped) {
  struct Case {
    std::string origin;
    std::vector<std::string> domains;
    bool allowed;
  };
  const std::vector<Case> cases = {
      {"https://shop.example.com", {"shop.example.com"}, true},
      {"http://Shop.Example.com", {"SHOP.example.com/"}, true},
      {"https://example.com:8443", {"example.com"}, true},
      {"https://example.com:8443", {"example.com:443"}, false},
      {"https://example.com", {"example.com:443"}, true},
      {"http://example.com", {"https://example.com"}, false},
      {"https://evil-example.com", {"example.com"}, false},
      {"https://example.com.evil.net", {"example.com"}, false},
      {"https://sub.example.com", {"example.com"}, false},
      {"null", {"example.com"}, false},
      {"", {"example.com"}, false},
      {"https://example.com/path", {"example.com"}, false},
      {"http://127.0.0.1:8123", {"a.com", "127.0.0.1:8123"}, true},
      {"https://example.com", {"example.com; script-src *"}, false},
  };
  for (const auto& c : cases) {
    // The failure message shows only the first domain of each case; every case has at least one.
    EXPECT_EQ(originAllowed(c.origin, c.domains), c.allowed) << c.origin << " vs " << c.domains[0];
  }
}

// A bare host becomes host:* and a full entry keeps its scheme and port but loses its path. The
// entry with a semicolon and the blank one are dropped, and 'self' always leads.
TEST(OriginAllowlist, FrameAncestorsCarryOnlyParsedHosts) {
  EXPECT_EQ(frameAncestors({"shop.example.com", "https://a.com:8443/x", "bad; script-src *", " "}),
            "'self' shop.example.com:* https://a.com:8443");
}

// Per-test fixture: a fresh sandbox holding the demo owner's token, plus helpers for the owner's
// settings calls and for visitor calls made as a page at some origin.
class DeployRoutes : public ::testing::Test {
 protected:
  // signIn returns the access token that every owner call below sends as a Bearer header.
  void SetUp() override { owner_ = sandbox_.signIn(kDemoOwner.email).accessToken; }

  httplib::Result patch(const std::string& path, const json& body) {
    auto client = sandbox_.client();
    return client.Patch(path.c_str(), {{"Authorization", "Bearer " + owner_}}, body.dump(),
                        "application/json");
  }
  // Reads data.chatbot from the owner's GET, so a test can check what a PATCH actually stored.
  json bot() {
    return json::parse(sandbox_.get("/chatbot/" + kAcme, {{"Authorization", "Bearer " + owner_}})
                           ->body)["data"]["chatbot"];
  }
  // A visitor's call from the page at `origin` (none: a call without Origin).
  httplib::Result visit(const std::string& what, const json& body,
                        const std::string& origin = kPage) {
    httplib::Headers headers;
    // An empty origin sends no Origin header at all, which the allowlist test relies on to show
    // that such calls are refused.
    if (!origin.empty()) headers.emplace("Origin", origin);
    return sandbox_.postJson("/api/embed/" + kAcme + "/" + what, body, headers);
  }
  // Opens a visitor session from `origin` and keeps only data.visitorToken, for tests that need a
  // token before calling "chat".
  std::string visitorToken(const std::string& origin = kPage) {
    return json::parse(visit("session", json::object(), origin)->body)["data"]["visitorToken"];
  }

  TestSandbox sandbox_;
  std::string owner_;
};

// The second PATCH names only rateLimit.enabled. The stored rate limit keeps 12 messages and 5
// minutes, so settings are merged rather than replaced. The request keys rateLimitMessages and
// rateLimitWindowMinutes are read back as messages and windowMinutes, and domains keep the case
// they were typed in.
TEST_F(DeployRoutes, EachChangeTouchesOnlyWhatItNames) {
  ASSERT_EQ(patch("/chatbot/" + kAcme + "/domain",
                  {{"rateLimit",
                    {{"enabled", true}, {"rateLimitMessages", 12}, {"rateLimitWindowMinutes", 5}}},
                   {"domainActive", true},
                   {"domains", {"Shop.Example.com", "a.com"}}})
                ->status,
            200);
  ASSERT_EQ(patch("/chatbot/" + kAcme + "/domain", {{"rateLimit", {{"enabled", false}}}})->status,
            200);
  auto stored = bot();
  EXPECT_EQ(stored["rateLimit"],
            json({{"enabled", false}, {"messages", 12}, {"windowMinutes", 5}}));
  EXPECT_EQ(stored["domainActive"], true);
  EXPECT_EQ(stored["domains"], json({"Shop.Example.com", "a.com"}));

  // A body with one bad member changes nothing at all.
  const auto refused =
      patch("/chatbot/" + kAcme + "/domain", {{"domainActive", false}, {"domains", {"ok.com", 7}}});
  // The 400 and the unchanged domainActive show that the whole body is validated before any member
  // is applied.
  EXPECT_EQ(refused->status, 400);
  EXPECT_EQ(bot()["domainActive"], true);

  const auto auth = httplib::Headers{{"Authorization", "Bearer " + owner_}};
  // The whitelist route reports only its enabled flag. Toggling it refuses a non-boolean, and
  // after a valid toggle the chatbot record's whitelistEnabled also reads true, so both routes
  // share one setting.
  EXPECT_EQ(json::parse(sandbox_.get("/chatbot/" + kAcme + "/whitelist", auth)->body)["data"],
            json({{"enabled", false}}));
  EXPECT_EQ(patch("/chatbot/" + kAcme + "/whitelist/toggle", {{"enabled", "yes"}})->status, 400);
  ASSERT_EQ(patch("/chatbot/" + kAcme + "/whitelist/toggle", {{"enabled", true}})->status, 200);
  EXPECT_EQ(json::parse(sandbox_.get("/chatbot/" + kAcme + "/whitelist", auth)->body)["data"],
            json({{"enabled", true}}));
  EXPECT_EQ(bot()["whitelistEnabled"], true);
}

// A session answer echoes the caller's Origin for CORS. It hands the visitor only the widget's
// look, with no chatbot record and no domain list.
TEST_F(DeployRoutes, AVisitorGetsACitedAnswerAndOnlyTheLook) {
  const auto session = visit("session", json::object());
  ASSERT_EQ(session->status, 200) << session->body;
  EXPECT_EQ(session->get_header_value("Access-Control-Allow-Origin"), kPage);
  const auto data = json::parse(session->body)["data"];
  EXPECT_FALSE(data.contains("chatbot"));
  EXPECT_EQ(data["look"]["side"], "right");
  EXPECT_FALSE(data["look"].contains("domains"));

  const auto answer = visit("chat", {{"visitorToken", data["visitorToken"]},
                                     {"message", "How do I return an item for a refund?"}});
  ASSERT_EQ(answer->status, 200) << answer->body;
  const auto reply = json::parse(answer->body)["data"];
  // The demo bot's refund answer must cite a source as [1] and carry matching citation objects.
  EXPECT_NE(reply["answer"].get<std::string>().find("[1]"), std::string::npos);
  ASSERT_FALSE(reply["citations"].empty());
  EXPECT_EQ(reply["citations"][0].size(), 4u);  // n, label, url, snippet

  // A token opens only its own bot, and a made-up one nothing.
  EXPECT_EQ(sandbox_
                .postJson("/api/embed/" + std::string(kNimbusSalesChatbotId) + "/chat",
                          {{"visitorToken", data["visitorToken"]}, {"message", "Hi"}})
                ->status,
            401);
  EXPECT_EQ(visit("chat", {{"visitorToken", "forged"}, {"message", "Hi"}})->status, 401);
  EXPECT_EQ(sandbox_.postJson("/api/embed/" + newId() + "/session", json::object())->status, 404);
}

// With domainActive on and one listed domain, kPage and a call with no Origin get 403, the listed
// domain gets 200, and so does the sandbox's own origin, from which the share page is served.
TEST_F(DeployRoutes, TheDomainAllowlistRefusesOtherPagesButNotTheSharePage) {
  ASSERT_EQ(patch("/chatbot/" + kAcme + "/domain",
                  {{"domainActive", true}, {"domains", {"shop.example.com"}}})
                ->status,
            200);
  // The sandbox's port is chosen when it starts, so its own origin is built at runtime.
  const auto served = "http://127.0.0.1:" + std::to_string(sandbox_.port());
  struct Case {
    std::string origin;
    int status;
  };
  for (const auto& c : std::vector<Case>{
           {kPage, 403}, {"", 403}, {"https://shop.example.com", 200}, {served, 200}}) {
    EXPECT_EQ(visit("session", json::object(), c.origin)->status, c.status) << c.origin;
  }
  const auto token = visitorToken("https://shop.example.com");
  // A token issued to an allowed origin still gets 403 when sent from kPage, so the origin is
  // checked on every call, not only when the session opens.
  EXPECT_EQ(visit("chat", {{"visitorToken", token}, {"message", "Hi"}}, kPage)->status, 403);

  const auto page = sandbox_.get("/embed/" + kAcme);
  // The share page's frame-ancestors holds exactly what frameAncestors builds from the single
  // listed domain.
  EXPECT_EQ(page->get_header_value("Content-Security-Policy"),
            "frame-ancestors 'self' shop.example.com:*");
}

// With a limit of 2 messages per 10 minutes, the first token's third message gets 429. The second
// token still gets through because counts are kept per visitor, and advancing the clock by the
// whole window frees the first token again.
TEST_F(DeployRoutes, RateLimitingCountsEachVisitorWithinTheWindow) {
  ASSERT_EQ(patch("/chatbot/" + kAcme + "/domain",
                  {{"rateLimit",
                    {{"enabled", true}, {"rateLimitMessages", 2}, {"rateLimitWindowMinutes", 10}}}})
                ->status,
            200);
  const auto first = visitorToken();
  const auto second = visitorToken();
  const json hello = {{"message", "Hello"}};
  // send copies hello each time so every call carries only the token it was given.
  auto send = [&](const std::string& token) {
    auto body = hello;
    body["visitorToken"] = token;
    return visit("chat", body)->status;
  };
  EXPECT_EQ(send(first), 200);
  EXPECT_EQ(send(first), 200);
  EXPECT_EQ(send(first), 429);
  EXPECT_EQ(send(second), 200);
  sandbox_.clock().advance(std::chrono::minutes(10));
  EXPECT_EQ(send(first), 200);

  ASSERT_EQ(patch("/chatbot/" + kAcme + "/domain", {{"rateLimit", {{"enabled", false}}}})->status,
            200);
  // The second token already used 1 of its 2 messages, so three more passing in a row shows that
  // disabling the limit stops all counting.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(send(second), 200);
}

// A database file whose Acme Support lets exactly one collaborator in. The demo seed adds
// only what is missing, so it keeps this record.
class DatabaseWithCollaborator {
 public:
  // The record is written through ChatbotStore before any sandbox opens the file, under the fixed
  // Acme id, so the demo seed treats the bot as already present. The Database and the store go out
  // of scope when the constructor returns.
  DatabaseWithCollaborator()
      : path_(std::filesystem::temp_directory_path() / ("palvinor-deploy-" + newId() + ".db")) {
    Database db(path_.string());
    ChatbotStore chatbots(db);
    Chatbot acme;
    acme.id = kAcme;
    acme.accountId = kDemoOwner.id();
    acme.name = "Acme Support";
    // The allowed address is stored with capitals; the test signs in with it in lower case, which
    // shows the comparison ignores case.
    acme.settings["authorizedEmails"] = {"Vera@Example.com"};
    acme.settings["whitelistEnabled"] = true;
    acme.createdAt = acme.updatedAt = "2025-12-01T00:00:00.000Z";
    chatbots.insert(acme);
  }
  // Removes the database file and the -wal, -shm and -journal files that may sit beside it. The
  // error_code overload makes a missing file a silent no-op instead of an exception.
  ~DatabaseWithCollaborator() {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
      std::filesystem::remove(path_.string() + suffix, ignored);
    }
  }
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// With the whitelist on, a session reports requiresLogin and hands out no token, so a visitor must
// sign in with a code first.
TEST(VisitorLogin, OnlyAListedAddressSignsInWithItsCode) {
  DatabaseWithCollaborator database;
  TestSandbox sandbox(TestSandboxSettings{.databasePath = database.path()});
  const httplib::Headers page = {{"Origin", kPage}};
  auto call = [&](const std::string& what, const json& body) {
    return sandbox.postJson("/api/embed/" + kAcme + "/" + what, body, page);
  };

  const auto session = json::parse(call("session", json::object())->body)["data"];
  EXPECT_EQ(session["requiresLogin"], true);
  EXPECT_TRUE(session["visitorToken"].is_null());

  // codeLines holds the sign-in codes the sandbox has printed. Counting against the earlier size
  // shows that exactly one code was issued, for the listed address only.
  const auto linesBefore = sandbox.codeLines().size();
  const auto stranger = call("login/code", {{"email", "mallory@example.net"}});
  const auto listed = call("login/code", {{"email", "vera@example.com"}});
  EXPECT_EQ(stranger->status, 200);
  // Both addresses get the same 200 message, so the answer does not reveal which address is
  // listed.
  EXPECT_EQ(json::parse(stranger->body)["message"], json::parse(listed->body)["message"]);
  const auto lines = sandbox.codeLines();
  ASSERT_EQ(lines.size(), linesBefore + 1);
  EXPECT_NE(lines.back().find("visitor sign-in code for vera@example.com"), std::string::npos);

  // kTestCode is refused for an unlisted address, and a wrong code is refused for a listed one;
  // only the listed address with the issued code gets a token.
  EXPECT_EQ(call("login/verify", {{"email", "mallory@example.net"}, {"code", kTestCode}})->status,
            400);
  EXPECT_EQ(call("login/verify", {{"email", "vera@example.com"}, {"code", "000000"}})->status, 400);
  const auto verified = call("login/verify", {{"email", "vera@example.com"}, {"code", kTestCode}});
  ASSERT_EQ(verified->status, 200) << verified->body;
  const auto token = json::parse(verified->body)["data"]["visitorToken"].get<std::string>();
  EXPECT_EQ(call("chat", {{"visitorToken", token}, {"message", "Hi"}})->status, 200);
  // The code works once.
  EXPECT_EQ(call("login/verify", {{"email", "vera@example.com"}, {"code", kTestCode}})->status,
            400);
}

// A token issued while login was optional is refused with 403 once the whitelist is switched on,
// so the requirement is checked at chat time and not only when the session opens.
TEST(VisitorLogin, AnAnonymousTokenStopsWorkingOnceLoginIsRequired) {
  TestSandbox sandbox;
  const auto owner = sandbox.signIn(kDemoOwner.email).accessToken;
  const httplib::Headers page = {{"Origin", kPage}};
  const auto token =
      json::parse(sandbox.postJson("/api/embed/" + kAcme + "/session", json::object(), page)
                      ->body)["data"]["visitorToken"];
  auto client = sandbox.client();
  // The toggle's own status is not checked here; the test relies only on its effect on the later
  // chat call.
  client.Patch(("/chatbot/" + kAcme + "/whitelist/toggle").c_str(),
               {{"Authorization", "Bearer " + owner}}, R"({"enabled":true})", "application/json");
  EXPECT_EQ(sandbox
                .postJson("/api/embed/" + kAcme + "/chat",
                          {{"visitorToken", token}, {"message", "Hi"}}, page)
                ->status,
            403);
}

// The widget script and the share page are served by the sandbox itself. The script's text must
// not contain innerHTML.
TEST(WidgetAssets, ScriptAndSharePageComeFromTheSandboxItself) {
  TestSandbox sandbox;
  const auto script = sandbox.get("/api/embed");
  ASSERT_EQ(script->status, 200);
  EXPECT_EQ(script->get_header_value("Content-Type"), "text/javascript; charset=utf-8");
  EXPECT_EQ(script->body.find("innerHTML"), std::string::npos);
  const auto page = sandbox.get("/embed/" + kAcme);
  ASSERT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("data-bot-id=\"" + kAcme + "\""), std::string::npos);
  // The demo bot has domain checking off by default, so its share page carries no
  // Content-Security-Policy.
  EXPECT_FALSE(page->has_header("Content-Security-Policy"));
  // A path segment that is not a valid id gets 404 rather than an empty page.
  EXPECT_EQ(sandbox.get("/embed/not-an-id")->status, 404);
}

}  // namespace
}  // namespace palvinor::sandbox::testing
