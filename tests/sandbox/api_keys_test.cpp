/*
 * Checks the API key endpoints on a sandbox backed by a database file, so a test can open the same
 * file and read the stored rows. Keys are created through the owner's bearer session. Each key is
 * then sent alone in an X-Api-Key header to show what it reaches and when it stops working. The
 * last test shows which create requests are refused without storing anything.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/ids.hpp"
#include "crypto/digest.hpp"
#include "db/database.hpp"
#include "seed/demo_accounts.hpp"
#include "support/test_sandbox.hpp"

namespace palvinor::sandbox::testing {
namespace {

using nlohmann::json;

// A sandbox on a database file, so a test can read what was stored.
class ApiKeysTest : public ::testing::Test {
 protected:
  // path_ is declared before sandbox_, so the file name is ready when the sandbox is built;
  // newId() gives each fixture its own file.
  ApiKeysTest()
      : path_(std::filesystem::temp_directory_path() / ("palvinor-keys-" + newId() + ".db")),
        sandbox_(TestSandboxSettings{.databasePath = path_.string()}) {}
  // Removes the file and the journal side files beside it; the error_code overload keeps a missing
  // file from throwing.
  ~ApiKeysTest() override {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
      std::filesystem::remove(path_.string() + suffix, ignored);
    }
  }

  void SetUp() override { owner_ = bearer(sandbox_.signIn(kDemoOwner.email).accessToken); }

  json create(const json& body) {
    auto answer = sandbox_.postJson("/api-keys", body, owner_);
    EXPECT_EQ(answer->status, 201) << answer->body;
    return jsonOf(answer)["data"];
  }

  // The key is the only credential sent, so the status shows what the key alone allows.
  int statusWithKey(const std::string& key, const std::string& path) {
    return sandbox_.get(path, {{"X-Api-Key", key}})->status;
  }

  std::filesystem::path path_;
  TestSandbox sandbox_;
  httplib::Headers owner_;
};

TEST_F(ApiKeysTest, TheSecretIsAnsweredOnceAndOnlyItsHashIsStored) {
  const auto key = create({{"name", "CI pipeline"}});
  const auto secret = key.value("key", "");
  // Secrets begin "pvk_", and the listed prefix is the first 12 characters, the same length used
  // below for the "a prefix alone" case.
  ASSERT_EQ(secret.rfind("pvk_", 0), 0u) << secret;
  EXPECT_EQ(key.value("keyPrefix", ""), secret.substr(0, 12));

  const auto listed = jsonOf(sandbox_.get("/api-keys?page=1&limit=50", owner_))["data"]["docs"];
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_FALSE(listed[0].contains("key"));
  EXPECT_EQ(listed[0].value("name", ""), "CI pipeline");
  // The whole listed entry is searched, so the secret may appear in no field at all.
  EXPECT_EQ(listed[0].dump().find(secret), std::string::npos);

  Database db(path_.string());
  std::vector<std::string> stored;
  // Reads the first eight columns of every row as text, with nulls as empty strings. It then
  // requires the secret's SHA-256 hex among them and the plain secret in none.
  db.query("SELECT * FROM api_keys", {}, [&](const Row& row) {
    for (int column = 0; column < 8; ++column)
      stored.push_back(row.optionalText(column).value_or(""));
  });
  EXPECT_NE(std::find(stored.begin(), stored.end(), sha256Hex(secret)), stored.end());
  for (const auto& value : stored) EXPECT_EQ(value.find(secret), std::string::npos) << value;
}

TEST_F(ApiKeysTest, AKeyActsForItsUserWithinItsBot) {
  const auto anyBot = create({{"name", "All bots"}}).value("key", "");
  const auto nimbusOnly =
      create({{"name", "Nimbus"}, {"chatbotId", kNimbusSalesChatbotId}}).value("key", "");

  const auto names = [&](const std::string& key) {
    std::vector<std::string> out;
    const auto answer = jsonOf(sandbox_.get("/chatbot?limit=100", {{"X-Api-Key", key}}));
    for (const auto& bot : answer["data"]["docs"]) out.push_back(bot.value("name", ""));
    return out;
  };
  // A key without a chatbotId sees all four of the owner's bots, while one bound to Nimbus Sales
  // sees only that bot and gets 404 for another.
  EXPECT_EQ(names(anyBot).size(), 4u);
  EXPECT_EQ(names(nimbusOnly), std::vector<std::string>{"Nimbus Sales"});
  EXPECT_EQ(statusWithKey(nimbusOnly, std::string("/chatbot/") + kNimbusSalesChatbotId), 200);
  EXPECT_EQ(statusWithKey(nimbusOnly, std::string("/chatbot/") + kAcmeSupportChatbotId), 404);
  EXPECT_EQ(statusWithKey(anyBot, "/auth/me"), 200);
  // A bad bearer token is not rescued by a good key beside it.
  auto both = sandbox_.get("/auth/me", {{"X-Api-Key", anyBot}, {"Authorization", "Bearer nope"}});
  EXPECT_EQ(both->status, 401);
}

TEST_F(ApiKeysTest, DeletedExpiredAndUnknownKeysAreRefused) {
  const auto kept = create({{"name", "Kept"}}).value("key", "");
  const auto deleted = create({{"name", "Deleted"}});
  const auto expiring = create({{"name", "Expiring"}, {"expiresAt", "2026-01-02T04:59:59.000Z"}});
  EXPECT_EQ(expiring.value("expiresAt", ""), "2026-01-02T04:59:59.000Z");
  auto removed = sandbox_.client().Delete("/api-keys/" + deleted.value("id", ""), owner_);
  EXPECT_EQ(removed->status, 200);
  // A second delete of the same id finds nothing.
  EXPECT_EQ(sandbox_.client().Delete("/api-keys/" + deleted.value("id", ""), owner_)->status, 404);

  // Before the clock moves, the expiring key still works.
  EXPECT_EQ(statusWithKey(expiring.value("key", ""), "/chatbot"), 200);
  sandbox_.clock().advance(std::chrono::hours(29));  // past 04:59:59 the next day
  struct Case {
    const char* why;
    std::string key;
    int status;
  };
  // Only the kept key passes; deleted, expired, invented, truncated and empty keys each get 401.
  const std::vector<Case> cases = {
      {"kept", kept, 200},
      {"deleted", deleted.value("key", ""), 401},
      {"expired", expiring.value("key", ""), 401},
      {"made up", "pvk_" + std::string(43, 'A'), 401},
      {"a prefix alone", kept.substr(0, 12), 401},
      {"empty", "", 401},
  };
  for (const auto& c : cases) EXPECT_EQ(statusWithKey(c.key, "/chatbot"), c.status) << c.why;
}

TEST_F(ApiKeysTest, RefusesBadRequestsToCreateAKey) {
  struct Case {
    const char* why;
    json body;
    int status;
  };
  // Expiry must be a real future instant written with Z, the name must be text of at most 100
  // characters, and the bot must exist.
  const std::vector<Case> cases = {
      {"expiry in the past", {{"expiresAt", "2025-12-31T23:59:59.000Z"}}, 400},
      {"expiry not a date", {{"expiresAt", "next week"}}, 400},
      {"expiry with an offset", {{"expiresAt", "2026-03-04T23:59:59+01:00"}}, 400},
      {"no such day", {{"expiresAt", "2026-02-31T23:59:59.000Z"}}, 400},
      {"name too long", {{"name", std::string(101, 'k')}}, 400},
      {"an unknown bot", {{"chatbotId", "5a00000000000000000000ff"}}, 404},
      {"name not text", {{"name", 7}}, 400},
  };
  for (const auto& c : cases) {
    auto answer = sandbox_.postJson("/api-keys", c.body, owner_);
    EXPECT_EQ(answer->status, c.status) << c.why << ": " << answer->body;
  }
  // None of the refused requests stored a key.
  EXPECT_TRUE(jsonOf(sandbox_.get("/api-keys", owner_))["data"]["docs"].empty());
}

}  // namespace
}  // namespace palvinor::sandbox::testing
