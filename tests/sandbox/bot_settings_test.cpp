/*
 * Tests three settings of a chatbot, all against the seeded Acme Support bot: the collaborator
 * email list, branded domains, and deletion. Requests go through sendJson with a raw access token,
 * and chatbotRecord reads a bot's stored record back through GET /chatbot/<id>. The deletion test
 * runs the sandbox on a temporary database file. It then opens the same file with Database and
 * compares the rows that mention the bot before and after the delete.
 */
#include <gtest/gtest.h>

#include "seed/demo_chatbots.hpp"
#include "support/stored_rows.hpp"
#include "support/test_sandbox.hpp"

namespace palvinor::sandbox::testing {
namespace {

using nlohmann::json;

const std::string kAcmePath = std::string("/chatbot/") + kAcmeSupportChatbotId;

// Returns data.chatbot from GET /chatbot/<id>, as seen by the given token.
json chatbotRecord(TestSandbox& sandbox, const std::string& token, const std::string& id) {
  return jsonOf(sendJson(sandbox, "GET", "/chatbot/" + id, token))["data"]["chatbot"];
}

TEST(Collaborators, AddressesAreStoredLowerCasedAndOnce) {
  TestSandbox sandbox;
  const auto owner = sandbox.signIn("owner@example.com").accessToken;
  const auto add = [&](const std::string& email) {
    return sendJson(sandbox, "POST", kAcmePath + "/whitelist/add", owner, {{"email", email}});
  };
  const auto remove = [&](const std::string& email) {
    return sendJson(sandbox, "DELETE", kAcmePath + "/whitelist/remove", owner, {{"email", email}});
  };
  // A padded, mixed-case address and its normalized form make one entry, so three adds leave two
  // addresses, in first-added order.
  ASSERT_EQ(add("  Ana@Example.COM ")->status, 200);
  ASSERT_EQ(add("ana@example.com")->status, 200);
  ASSERT_EQ(add("bo@example.com")->status, 200);
  EXPECT_EQ(chatbotRecord(sandbox, owner, kAcmeSupportChatbotId)["authorizedEmails"],
            json({"ana@example.com", "bo@example.com"}));

  // Removal matches regardless of case; the second removal finds nothing and answers 404.
  EXPECT_EQ(remove("ANA@example.com")->status, 200);
  EXPECT_EQ(remove("ana@example.com")->status, 404);
  // A string that is not an address is refused with 400 and leaves the list unchanged.
  EXPECT_EQ(add("not an address")->status, 400);
  EXPECT_EQ(chatbotRecord(sandbox, owner, kAcmeSupportChatbotId)["authorizedEmails"],
            json({"bo@example.com"}));
}

TEST(BrandedDomains, RegisteredDomainConnectsOnTheSecondVerification) {
  TestSandbox sandbox;
  const auto owner = sandbox.signIn("owner@example.com").accessToken;
  // The name is trimmed and lower-cased before it is stored, as the listing's fullDomain shows.
  auto registered = sendJson(sandbox, "POST", "/domains/register", owner,
                             {{"domainName", " Chat.Example.com "},
                              {"chatbotId", kAcmeSupportChatbotId},
                              {"domainType", "NEW"}});
  ASSERT_EQ(registered->status, 201) << registered->body;
  // The answer tells the owner which CNAME target to point the name at.
  EXPECT_EQ(jsonOf(registered)["data"]["cnameRecord"]["value"], "edge.palvinor.com");

  const auto listed = jsonOf(sendJson(
      sandbox, "GET", std::string("/domains?page=1&limit=50&chatbotId=") + kAcmeSupportChatbotId,
      owner))["data"]["domains"];
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]["fullDomain"], "chat.example.com");
  const auto verifyPath = "/domains/" + listed[0]["id"].get<std::string>() + "/verify";

  // Too early: the record is not found yet, and the bot has no domain.
  EXPECT_EQ(sendJson(sandbox, "PATCH", verifyPath, owner)->status, 400);
  EXPECT_FALSE(chatbotRecord(sandbox, owner, kAcmeSupportChatbotId).contains("customDomain"));

  // The second verification succeeds and makes the domain both the bot's custom and its active
  // domain; further verifications still answer 200.
  ASSERT_EQ(sendJson(sandbox, "PATCH", verifyPath, owner)->status, 200);
  const auto chatbot = chatbotRecord(sandbox, owner, kAcmeSupportChatbotId);
  EXPECT_EQ(chatbot["customDomain"]["fullDomain"], "chat.example.com");
  EXPECT_EQ(chatbot["activeCustomDomain"]["fullDomain"], "chat.example.com");
  EXPECT_EQ(sendJson(sandbox, "PATCH", verifyPath, owner)->status, 200);
}

TEST(BrandedDomains, RefusesNamesThatAreNotHostNamesOrAreTaken) {
  TestSandbox sandbox;
  const auto owner = sandbox.signIn("owner@example.com").accessToken;
  const auto registerName = [&](const std::string& name, const std::string& type = "NEW") {
    return sendJson(
        sandbox, "POST", "/domains/register", owner,
        {{"domainName", name}, {"chatbotId", kAcmeSupportChatbotId}, {"domainType", type}});
  };
  // help.acme.example is registered first so that its upper-case form can test the taken-name
  // case.
  ASSERT_EQ(registerName("help.acme.example")->status, 201);
  // A taken name in other letter case is a 409 conflict. Each malformed host name is a 400: a
  // single label, a leading hyphen, an empty label, an underscore, the empty string, a path, and a
  // 64-character label.
  const std::vector<std::pair<std::string, int>> cases = {
      {"HELP.acme.example", 409}, {"localhost", 400},
      {"-bad.example.com", 400},  {"a..b.example", 400},
      {"under_score.com", 400},   {"", 400},
      {"x.example/path", 400},    {std::string(64, 'a') + ".com", 400},
  };
  for (const auto& [name, status] : cases) {
    EXPECT_EQ(registerName(name)->status, status) << name;
  }
  // Registering with domainType EXISTING is refused here even for a well-formed, unused name.
  EXPECT_EQ(registerName("other.acme.example", "EXISTING")->status, 400);
}

// Deleting a bot leaves no row that names it, or names a row of it, in any store; the
// other bots' rows stay.
TEST(ChatbotDeletion, RemovesEveryRowOfTheBotAndNothingElse) {
  // The file-backed database lets the test open the same store that the sandbox writes to.
  TemporaryDatabaseFile file;
  TestSandbox sandbox(TestSandboxSettings{.databasePath = file.path()});
  const auto owner = sandbox.signIn("owner@example.com").accessToken;
  // Rows of the newer stores too: a branded domain, a collaborator, a builder proposal.
  ASSERT_EQ(sendJson(sandbox, "POST", "/domains/register", owner,
                     {{"domainName", "acme.example.org"},
                      {"chatbotId", kAcmeSupportChatbotId},
                      {"domainType", "NEW"}})
                ->status,
            201);
  // A builder run in modify mode gets a message that targets the bot, which leaves a builder
  // proposal row naming it.
  const auto run = jsonOf(sendJson(sandbox, "POST", "/ai-builder/runs", owner,
                                   {{"forceNew", true}, {"mode", "modify"}}))["data"]["run"]["id"]
                       .get<std::string>();
  ASSERT_EQ(sendJson(sandbox, "POST", "/ai-builder/runs/" + run + "/messages", owner,
                     {{"text", "Make the header green"},
                      {"mode", "modify"},
                      {"targetChatbotId", kAcmeSupportChatbotId}})
                ->status,
            201);

  // The rows to delete are gathered in two rounds: rows that mention the bot id, then rows that
  // mention the ids of those rows. Rows tied to the bot only through another of its rows are
  // therefore included too.
  Database db(file.path());
  const std::set<std::string> acme = {kAcmeSupportChatbotId};
  auto owned = idsOfRowsMentioning(db, acme);
  owned.erase(kAcmeSupportChatbotId);
  const auto ownedDeeper = idsOfRowsMentioning(db, owned);
  owned.insert(ownedDeeper.begin(), ownedDeeper.end());
  owned.insert(kAcmeSupportChatbotId);
  const auto before = rowsMentioning(db, owned);
  // Every listed store must hold at least one such row before the delete, so the empty result
  // afterwards proves something for each store.
  for (const char* table : {"conversations", "conversation_messages", "knowledge_items",
                            "crawl_jobs", "leads", "handoff_requests", "chatbot_assignments",
                            "audio_transcriptions", "branded_domains", "builder_proposals"}) {
    EXPECT_GT(before.count(table), 0u) << "the fixture has no row in " << table;
  }
  // Nimbus Sales rows are recorded first to prove that the delete leaves another bot's data
  // exactly as it was.
  const std::set<std::string> nimbus = {kNimbusSalesChatbotId};
  const auto nimbusBefore = rowsMentioning(db, nimbus);

  // Blanks around the typed name are forgiven; its letters are not.
  ASSERT_EQ(sendJson(sandbox, "DELETE", kAcmePath, owner, {{"typedChatbotName", "  Acme Support "}})
                ->status,
            200);

  // After the delete, no row mentions the bot or any id collected above.
  EXPECT_EQ(rowsMentioning(db, owned), (std::map<std::string, int>{}));
  EXPECT_EQ(rowsMentioning(db, nimbus), nimbusBefore);
  // The builder conversation that named the bot stays; only its proposal about the bot goes.
  EXPECT_EQ(sendJson(sandbox, "GET", "/ai-builder/runs/" + run, owner)->status, 200);
}

}  // namespace
}  // namespace palvinor::sandbox::testing
