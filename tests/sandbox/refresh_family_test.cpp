#include <gtest/gtest.h>

#include <filesystem>

#include "auth/refresh_tokens.hpp"
#include "crypto/digest.hpp"
#include "db/database.hpp"
#include "support/test_sandbox.hpp"

namespace palvinor::sandbox::testing {
namespace {

std::string refreshed(TestSandbox& sandbox, const std::string& token, int& status) {
  auto answer = sandbox.get("/auth/refresh", bearer(token));
  status = answer ? answer->status : 0;
  const auto tokens = jsonOf(answer)["data"]["tokens"];
  return tokens.is_object() ? tokens.value("refreshToken", "") : "";
}

// A used refresh token that comes back was copied: whoever holds the newer one of the
// same sign-in may be the thief, so the sign-in ends for both.
TEST(RefreshFamily, ReusingASpentTokenRevokesItsWholeSignIn) {
  TestSandbox sandbox;
  const auto signIn = sandbox.signIn("owner@example.com");
  const auto otherSignIn = sandbox.signIn("owner@example.com");

  int status = 0;
  const std::string b = refreshed(sandbox, signIn.refreshToken, status);
  ASSERT_EQ(status, 200);
  const std::string c = refreshed(sandbox, b, status);
  ASSERT_EQ(status, 200);

  refreshed(sandbox, signIn.refreshToken, status);
  EXPECT_EQ(status, 401);
  refreshed(sandbox, c, status);
  EXPECT_EQ(status, 401) << "the newest token of the sign-in survived the reuse";

  // Another sign-in of the same person is another family.
  refreshed(sandbox, otherSignIn.refreshToken, status);
  EXPECT_EQ(status, 200);
}

TEST(RefreshFamily, LogoutEndsTheTokensDescendants) {
  TestSandbox sandbox;
  const auto session = sandbox.signIn("member@example.com");
  int status = 0;
  const std::string next = refreshed(sandbox, session.refreshToken, status);
  ASSERT_EQ(status, 200);
  auto logout = sandbox.client().Post("/auth/logout", bearer(next), "", "application/json");
  ASSERT_EQ(logout->status, 200);
  refreshed(sandbox, next, status);
  EXPECT_EQ(status, 401);
}

// A --db file written before families were stored keeps its tokens working, each one a
// family of its own.
TEST(RefreshFamily, AnOlderDatabaseGainsTheFamilyColumn) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("palvinor-refresh-" + std::to_string(::getpid()) + ".db");
  struct Remove {
    std::filesystem::path path;
    ~Remove() { std::filesystem::remove(path); }
  } remove{path};

  const auto now = TimePoint(std::chrono::seconds(1'767'225'600));
  const std::string oldToken = "a-token-from-before";
  {
    Database db(path.string());
    db.runScript(R"sql(
      CREATE TABLE refresh_tokens (
        token_hash TEXT PRIMARY KEY, user_id TEXT NOT NULL, issued_at INTEGER NOT NULL,
        expires_at INTEGER NOT NULL, used_at INTEGER, revoked_at INTEGER);
    )sql");
    db.execute("INSERT INTO refresh_tokens VALUES (?, 'user-1', ?, ?, NULL, NULL)",
               {sha256Hex(oldToken), std::int64_t{1'767'225'000}, std::int64_t{1'767'300'000}});
  }
  Database db(path.string());
  RefreshTokens tokens(db, std::chrono::hours(1));
  RefreshTokens again(db, std::chrono::hours(1));  // a second start finds the column there

  const auto successor = tokens.rotate(oldToken, now);
  ASSERT_TRUE(successor);
  EXPECT_EQ(successor->userId, "user-1");
  EXPECT_FALSE(tokens.rotate(oldToken, now));
  EXPECT_FALSE(tokens.rotate(successor->token, now)) << "reuse left the family alive";

  const auto fresh = tokens.issue("user-2", now);
  EXPECT_TRUE(tokens.rotate(fresh, now)) << "another family was revoked with it";
}

}  // namespace
}  // namespace palvinor::sandbox::testing
