/*
 * Exercises the sandbox's sign-in and session endpoints end to end, each test on a fresh
 * TestSandbox. An emailed one-time code is requested at /auth/login/email, printed to the
 * sandbox's code lines instead of being sent, and exchanged at /auth/verify/email for an access
 * and refresh token pair. Later requests carry those tokens in bearer() headers to /auth/me,
 * /auth/refresh and /auth/logout. The sandbox's clock is advanced to reach token and code expiry
 * without waiting. The SignInCodes tests cover the wrong-try limit per code, the code lifetime and
 * the request limit per address.
 */
#include <gtest/gtest.h>

#include <regex>

#include "crypto/base64url.hpp"
#include "seed/demo_accounts.hpp"
#include "support/test_sandbox.hpp"

namespace palvinor::sandbox::testing {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// Returns the claims of a JWT by base64url-decoding the text between its first and second dots,
// the payload segment. A payload that does not decode gives a null json; one that decodes but is
// not JSON makes json::parse throw. No signature is checked, so this only reads what the server
// put in the token.
json jwtPayload(const std::string& token) {
  const auto first = token.find('.');
  const auto second = token.find('.', first + 1);
  auto text = base64UrlDecode(token.substr(first + 1, second - first - 1));
  return text ? json::parse(*text) : json();
}

TEST(AuthFlow, CodeSignInGivesTokensThatOpenTheSession) {
  TestSandbox sandbox;
  auto login = sandbox.postJson("/auth/login/email", {{"email", " Owner@Example.com "}});
  ASSERT_TRUE(login);
  EXPECT_EQ(login->status, 200);
  // Exactly one line is expected, and it shows the sandbox's default fixed code rather than a
  // random one; PrintedRandomCodeSignsIn turns that default off.
  EXPECT_EQ(sandbox.codeLines(),
            std::vector<std::string>{"sign-in code for owner@example.com: 246810"});

  auto verify =
      sandbox.postJson("/auth/verify/email", {{"email", "owner@example.com"}, {"otp", kTestCode}});
  ASSERT_TRUE(verify);
  ASSERT_EQ(verify->status, 200) << verify->body;
  // The payload sits in a data object holding both the tokens and the user record, and the
  // /auth/me check below compares against that record.
  const auto data = jsonOf(verify)["data"];
  const std::string access = data["tokens"]["accessToken"];
  EXPECT_FALSE(data["tokens"]["refreshToken"].get<std::string>().empty());
  EXPECT_EQ(data["user"]["id"], kDemoOwner.id());

  const auto claims = jwtPayload(access);
  EXPECT_EQ(claims["sub"], kDemoOwner.id());
  EXPECT_EQ(claims["email"], "owner@example.com");
  EXPECT_EQ(claims["type"], "BUSINESS_OWNER");
  // Under the default settings the access token lives 900 seconds from issue;
  // AccessTokenExpiresAfterItsLifetime shortens this through accessTtl.
  EXPECT_EQ(claims["exp"].get<std::int64_t>() - claims["iat"].get<std::int64_t>(), 900);
  // iat equals the sandbox clock in Unix seconds, so token times follow the injected clock and not
  // wall time.
  EXPECT_EQ(claims["iat"].get<std::int64_t>(), toUnixSeconds(sandbox.clock().now()));

  auto me = sandbox.get("/auth/me", bearer(access));
  ASSERT_TRUE(me);
  EXPECT_EQ(me->status, 200);
  EXPECT_EQ(jsonOf(me)["data"]["user"], data["user"]);

  // A code works once.
  auto again =
      sandbox.postJson("/auth/verify/email", {{"email", "owner@example.com"}, {"otp", kTestCode}});
  EXPECT_EQ(again->status, 400);
}

TEST(AuthFlow, RefreshRotatesAndRefusesAUsedToken) {
  TestSandbox sandbox;
  // signIn runs the login and verify steps and returns the session's token pair, here for the demo
  // admin.
  const auto first = sandbox.signIn("admin@example.com");

  auto refreshed = sandbox.get("/auth/refresh", bearer(first.refreshToken));
  ASSERT_TRUE(refreshed);
  ASSERT_EQ(refreshed->status, 200) << refreshed->body;
  const auto tokens = jsonOf(refreshed)["data"]["tokens"];
  const std::string second = tokens["refreshToken"];
  // Each refresh issues a new refresh token, so first.refreshToken is spent from here on.
  EXPECT_NE(second, first.refreshToken);
  EXPECT_EQ(sandbox.get("/auth/me", bearer(tokens["accessToken"]))->status, 200);

  // POST is accepted too, and the rotated token is good exactly once.
  auto viaPost = sandbox.client().Post("/auth/refresh", bearer(second), "", "application/json");
  // This POST consumes the second token, so the GET that follows with the same token is refused.
  EXPECT_EQ(viaPost->status, 200);
  EXPECT_EQ(sandbox.get("/auth/refresh", bearer(second))->status, 401);

  // The original token, already rotated once, is refused with the generic Unauthorized body rather
  // than a distinct reuse message.
  auto reused = sandbox.get("/auth/refresh", bearer(first.refreshToken));
  EXPECT_EQ(reused->status, 401);
  EXPECT_EQ(jsonOf(reused)["message"], "Unauthorized");

  // An access token is not a refresh token.
  EXPECT_EQ(sandbox.get("/auth/refresh", bearer(first.accessToken))->status, 401);
}

TEST(AuthFlow, AccessTokenExpiresAfterItsLifetime) {
  // An accessTtl of 1s lets a single clock step expire the token.
  TestSandbox sandbox({.accessTtl = 1s});
  const auto session = sandbox.signIn("member@example.com");
  EXPECT_EQ(sandbox.get("/auth/me", bearer(session.accessToken))->status, 200);

  // Advancing the clock by exactly the lifetime already makes the token expired.
  sandbox.clock().advance(1s);
  auto expired = sandbox.get("/auth/me", bearer(session.accessToken));
  EXPECT_EQ(expired->status, 401);
  // The whole error body is compared, so any extra field in the 401 answer fails this check.
  EXPECT_EQ(jsonOf(expired), (json{{"message", "Unauthorized"}, {"statusCode", 401}}));

  // The refresh token outlives the access token, so the session can still be renewed after expiry.
  auto refreshed = sandbox.get("/auth/refresh", bearer(session.refreshToken));
  ASSERT_EQ(refreshed->status, 200);
  const std::string fresh = jsonOf(refreshed)["data"]["tokens"]["accessToken"];
  EXPECT_EQ(sandbox.get("/auth/me", bearer(fresh))->status, 200);
}

TEST(AuthFlow, LogoutRevokesTheRefreshToken) {
  TestSandbox sandbox;
  const auto session = sandbox.signIn("owner@example.com");
  // Logout takes the refresh token as its bearer, not the access token.
  auto logout =
      sandbox.client().Post("/auth/logout", bearer(session.refreshToken), "", "application/json");
  EXPECT_EQ(logout->status, 200);
  EXPECT_EQ(sandbox.get("/auth/refresh", bearer(session.refreshToken))->status, 401);
}

TEST(AuthFlow, EveryDemoAccountSignsInAsItsType) {
  TestSandbox sandbox;
  // Each seeded account is signed into the same sandbox in turn, and SCOPED_TRACE labels any
  // failure with its address.
  for (const auto& account : kDemoAccounts) {
    SCOPED_TRACE(account.email);
    const auto session = sandbox.signIn(account.email);
    const auto user = jsonOf(sandbox.get("/auth/me", bearer(session.accessToken)))["data"]["user"];
    EXPECT_EQ(user["id"], account.id());
    EXPECT_EQ(user["type"], account.type);
    EXPECT_EQ(user["firstName"], account.firstName);
    // Every demo account belongs to the owner's account, whose id is the owner's own user id.
    EXPECT_EQ(user["accountId"], kDemoOwner.id());
    // adminPermissions is present on the user only for type ADMIN and absent for every other type.
    EXPECT_EQ(user.contains("adminPermissions"), account.type == std::string("ADMIN"));
  }
}

TEST(AuthFlow, DemoAdminHasPartialGrants) {
  TestSandbox sandbox;
  const auto session = sandbox.signIn(kDemoAdmin.email);
  const auto grants = jsonOf(
      sandbox.get("/auth/me", bearer(session.accessToken)))["data"]["user"]["adminPermissions"];
  // The full grant map is compared, so any new admin grant key must be listed here. Only chatLogs
  // and knowledgeBase are on for the demo admin.
  EXPECT_EQ(grants, (json{{"chatLogs", true},
                          {"knowledgeBase", true},
                          {"configuration", false},
                          {"chatbotCreation", false},
                          {"teamManagement", false},
                          {"billing", false},
                          {"canDeleteChatbots", false},
                          {"voiceLine", false}}));
}

TEST(AuthFlow, FirstSignInOfAnUnknownAddressOpensAnOwnerAccount) {
  TestSandbox sandbox;
  // An address with no seeded user gets a new user on its first verified sign-in.
  const auto session = sandbox.signIn("new.person@example.org");
  const auto user = jsonOf(sandbox.get("/auth/me", bearer(session.accessToken)))["data"]["user"];
  EXPECT_EQ(user["type"], "BUSINESS_OWNER");
  EXPECT_EQ(user["email"], "new.person@example.org");
  // New user ids are 24 lowercase hex characters.
  EXPECT_TRUE(std::regex_match(user["id"].get<std::string>(), std::regex("[0-9a-f]{24}")));
  // A new owner's account id is their own user id, the same relation the demo owner has to the
  // seeded account.
  EXPECT_EQ(user["accountId"], user["id"]);
}

TEST(AuthFlow, PrintedRandomCodeSignsIn) {
  // With fixedCode cleared the sandbox issues a random code, so the test must read it back from
  // the printed line.
  TestSandbox sandbox({.fixedCode = std::nullopt});
  sandbox.postJson("/auth/login/email", {{"email", "owner@example.com"}});
  const auto lines = sandbox.codeLines();
  ASSERT_EQ(lines.size(), 1u);
  std::smatch match;
  // The line must match as a whole, with the six-digit code captured as group 1.
  ASSERT_TRUE(std::regex_match(lines[0], match,
                               std::regex("sign-in code for owner@example.com: ([0-9]{6})")));
  auto verify = sandbox.postJson("/auth/verify/email",
                                 {{"email", "owner@example.com"}, {"otp", match[1].str()}});
  EXPECT_EQ(verify->status, 200);
}

TEST(SignInCodes, WrongTriesKillTheCodeAndOldCodesExpire) {
  TestSandbox sandbox;
  const json wrong = {{"email", "owner@example.com"}, {"otp", "000000"}};
  const json right = {{"email", "owner@example.com"}, {"otp", kTestCode}};

  sandbox.postJson("/auth/login/email", {{"email", "owner@example.com"}});
  // Each of four wrong tries gets a 400 with the plain invalid-code message.
  for (int attempt = 1; attempt <= 4; ++attempt) {
    auto answer = sandbox.postJson("/auth/verify/email", wrong);
    EXPECT_EQ(answer->status, 400);
    EXPECT_EQ(jsonOf(answer)["message"], "Invalid verification code");
  }
  // The fifth wrong try exhausts the code: the message changes, and even the right code is refused
  // afterwards.
  auto fifth = sandbox.postJson("/auth/verify/email", wrong);
  EXPECT_EQ(jsonOf(fifth)["message"], "Too many incorrect attempts. Request a new code.");
  EXPECT_EQ(sandbox.postJson("/auth/verify/email", right)->status, 400);

  // A new request makes the right code work again, and ten minutes on the clock are enough to
  // expire it.
  sandbox.postJson("/auth/login/email", {{"email", "owner@example.com"}});
  sandbox.clock().advance(10min);
  auto late = sandbox.postJson("/auth/verify/email", right);
  EXPECT_EQ(late->status, 400);
  EXPECT_EQ(jsonOf(late)["message"], "Verification code has expired. Request a new code.");
}

TEST(SignInCodes, RequestsPerAddressAreLimited) {
  TestSandbox sandbox;
  // Returns only the status of a code request for the given address.
  const auto request = [&](const char* email) {
    return sandbox.postJson("/auth/login/email", {{"email", email}})->status;
  };
  // Five requests for one address are allowed within the window.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(request("owner@example.com"), 200);
  // The sixth request differs only in letter case, yet counts against the same address, so the
  // limit is kept per normalized address.
  auto limited = sandbox.postJson("/auth/login/email", {{"email", "OWNER@example.com"}});
  EXPECT_EQ(limited->status, 429);
  EXPECT_EQ(jsonOf(limited)["message"],
            "Too many code requests for this email. Try again in 10 minutes.");
  // Other addresses keep their own count.
  EXPECT_EQ(request("admin@example.com"), 200);

  // Ten minutes later the window has passed and the address may request a code again.
  sandbox.clock().advance(10min);
  EXPECT_EQ(request("owner@example.com"), 200);
}

}  // namespace
}  // namespace palvinor::sandbox::testing
