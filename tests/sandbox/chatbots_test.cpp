/*
 * Tests the chatbot endpoints and the account's usage reports against the seeded owner, admin and
 * member. send issues any of four methods with a bearer token and a JSON body. allocation reads
 * the message-credit pool report, which the tests use to follow credits moving between the pool
 * and each bot's chatLimit on create, delete and limit change. Other tests cover validation
 * answers, name-confirmed deletion, a member's per-area permissions on assigned bots, usage and
 * plan figures, and the public file upload.
 */
#include <gtest/gtest.h>

#include "seed/demo_chatbots.hpp"
#include "support/test_sandbox.hpp"

namespace palvinor::sandbox::testing {
namespace {

using nlohmann::json;

// Sends a JSON request with the given method; any method other than POST, PATCH or DELETE goes out
// as a GET with no body. The body defaults to an empty object, so a DELETE with no body still
// sends {}.
httplib::Result send(TestSandbox& sandbox, const std::string& method, const std::string& path,
                     const std::string& token, const json& body = json::object()) {
  auto client = sandbox.client();
  const auto headers = bearer(token);
  const auto text = body.dump();
  if (method == "POST") return client.Post(path.c_str(), headers, text, "application/json");
  if (method == "PATCH") return client.Patch(path.c_str(), headers, text, "application/json");
  if (method == "DELETE") return client.Delete(path.c_str(), headers, text, "application/json");
  return client.Get(path.c_str(), headers);
}

// Returns the data of the message-allocation report, which holds availableCredits, isUnlimited and
// the per-bot list under bots.
json allocation(TestSandbox& sandbox, const std::string& token) {
  return jsonOf(send(sandbox, "GET", "/chatbot/analytics/message-allocation", token))["data"];
}

TEST(Chatbots, CreateDebitsThePoolAndRefusesMoreThanIsLeft) {
  TestSandbox sandbox;
  const auto owner = sandbox.signIn("owner@example.com").accessToken;
  const auto before = allocation(sandbox, owner);
  ASSERT_FALSE(before["isUnlimited"].get<bool>());
  const auto available = before["availableCredits"].get<std::int64_t>();
  // The pool must hold more than the 250 the new bot takes, so that both the create and the
  // over-limit case can run.
  ASSERT_GT(available, 250);

  auto made = send(sandbox, "POST", "/chatbot", owner,
                   {{"name", "  Billing Buddy  "}, {"chatLimit", 250}, {"isPublic", true}});
  ASSERT_EQ(made->status, 201) << made->body;
  const auto chatbot = jsonOf(made)["data"]["chatbot"];
  EXPECT_EQ(chatbot["name"], "Billing Buddy");
  EXPECT_EQ(chatbot["chatLimit"], 250);
  // appearance comes back as a JSON string that must itself parse to an object.
  EXPECT_TRUE(json::parse(chatbot["appearance"].get<std::string>()).is_object());

  const auto after = allocation(sandbox, owner);
  // Creating a bot debits the pool by exactly its chatLimit: available - 250.
  EXPECT_EQ(after["availableCredits"].get<std::int64_t>(), available - 250);
  const auto& chatbots = after["bots"];
  EXPECT_TRUE(std::any_of(chatbots.begin(), chatbots.end(), [&](const json& b) {
    return b["id"] == chatbot["id"] && b["limit"] == 250 && b["used"] == 0;
  }));

  // More than the pool holds: refused, and nothing is debited.
  auto greedy = send(sandbox, "POST", "/chatbot", owner,
                     {{"name", "Greedy"}, {"chatLimit", available - 250 + 1}});
  // available - 250 + 1 is the smallest limit that exceeds what is left.
  EXPECT_EQ(greedy->status, 400);
  EXPECT_EQ(allocation(sandbox, owner)["availableCredits"], available - 250);

  // The listing is oldest first and includes the new bot last.
  auto list = jsonOf(
      send(sandbox, "GET", "/chatbot?page=1&limit=50&sortBy=createdAt&sortOrder=asc", owner));
  const auto& docs = list["data"]["docs"];
  ASSERT_FALSE(docs.empty());
  // The seeded Acme Support bot is the oldest. totalDocs equals the page length because a limit of
  // 50 covers every bot.
  EXPECT_EQ(docs.front()["id"], kAcmeSupportChatbotId);
  EXPECT_EQ(docs.back()["id"], chatbot["id"]);
  EXPECT_EQ(list["data"]["pagination"]["totalDocs"], docs.size());
}

TEST(Chatbots, BadInputIsAValidationErrorNeverAServerError) {
  TestSandbox sandbox;
  const auto owner = sandbox.signIn("owner@example.com").accessToken;
  // Each body breaks one rule: no name, an empty name, a 51-character name, a zero limit, a string
  // limit, or a string isPublic. Every one must be a 400 with a message, never a server error.
  for (const auto& body :
       {json{{"chatLimit", 10}}, json{{"name", ""}, {"chatLimit", 10}},
        json{{"name", std::string(51, 'x')}, {"chatLimit", 10}},
        json{{"name", "x"}, {"chatLimit", 0}}, json{{"name", "x"}, {"chatLimit", "ten"}},
        json{{"name", "x"}, {"chatLimit", 5}, {"isPublic", "no"}}}) {
    auto answer = send(sandbox, "POST", "/chatbot", owner, body);
    EXPECT_EQ(answer->status, 400) << body.dump();
    EXPECT_TRUE(jsonOf(answer).contains("message")) << body.dump();
  }
  const std::string chatbot = std::string("/chatbot/") + kAcmeSupportChatbotId;
  EXPECT_EQ(
      send(sandbox, "PATCH", chatbot + "/appearance", owner, {{"appearance", "{oops"}})->status,
      400);
  EXPECT_EQ(send(sandbox, "PATCH", chatbot + "/ai-model", owner, {{"aiModelId", "nope"}})->status,
            400);
  // A limit of 1 is below what Acme Support has already used, so lowering to it is refused.
  EXPECT_EQ(send(sandbox, "PATCH", chatbot + "/chat-limit", owner, {{"chatLimit", 1}})->status,
            400);
  EXPECT_EQ(send(sandbox, "GET", "/chatbot/not-an-id", owner)->status, 404);
  // An empty id list in a bulk status change is refused.
  EXPECT_EQ(send(sandbox, "PATCH", "/chatbot/bulk/status", owner,
                 {{"chatbotIds", json::array()}, {"isActive", true}})
                ->status,
            400);
}

TEST(Chatbots, DeleteRequiresTheExactName) {
  TestSandbox sandbox;
  const auto owner = sandbox.signIn("owner@example.com").accessToken;
  const std::string path = std::string("/chatbot/") + kHarborHrChatbotId;
  // A missing typed name and the name in the wrong case are both refused, and the bot is still
  // there afterwards.
  EXPECT_EQ(send(sandbox, "DELETE", path, owner)->status, 400);
  EXPECT_EQ(
      send(sandbox, "DELETE", path, owner, {{"typedChatbotName", "harbor hr helper"}})->status,
      400);
  EXPECT_EQ(send(sandbox, "GET", path, owner)->status, 200);

  const auto before = allocation(sandbox, owner)["availableCredits"].get<std::int64_t>();
  auto deleted = send(sandbox, "DELETE", path, owner, {{"typedChatbotName", "Harbor HR Helper"}});
  ASSERT_EQ(deleted->status, 200) << deleted->body;
  EXPECT_EQ(send(sandbox, "GET", path, owner)->status, 404);
  // Its allocation goes back to the pool.
  EXPECT_EQ(allocation(sandbox, owner)["availableCredits"], before + 1000);

  // An admin without the delete grant may not delete at all.
  const auto admin = sandbox.signIn("admin@example.com").accessToken;
  EXPECT_EQ(send(sandbox, "DELETE", std::string("/chatbot/") + kNimbusSalesChatbotId, admin,
                 {{"typedChatbotName", "Nimbus Sales"}})
                ->status,
            403);
}

TEST(Chatbots, TeamMemberSeesOnlyAssignedChatbotsWithPerAreaPermissions) {
  TestSandbox sandbox;
  const auto member = sandbox.signIn("member@example.com").accessToken;
  auto assigned = send(sandbox, "GET", "/chatbot/assigned", member);
  ASSERT_EQ(assigned->status, 200) << assigned->body;
  const auto items = jsonOf(assigned)["data"]["items"];
  // The member is assigned exactly two bots, Acme Support and then Nimbus Sales. Each has its own
  // permission map per area, and an area is either view-only or view and edit.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]["id"], kAcmeSupportChatbotId);
  EXPECT_EQ(items[0]["permissions"]["chatLogs"], (json{{"view", true}}));
  EXPECT_EQ(items[0]["permissions"]["tuneBot"], (json{{"view", false}}));
  EXPECT_EQ(items[1]["id"], kNimbusSalesChatbotId);
  EXPECT_EQ(items[1]["permissions"]["chatLogs"], (json{{"view", false}}));
  EXPECT_EQ(items[1]["permissions"]["appearance"], (json{{"view", true}, {"edit", true}}));

  // The general listing is filtered to the assigned bots too, and an unassigned bot answers 404 as
  // if it did not exist.
  auto list = jsonOf(send(sandbox, "GET", "/chatbot?sortOrder=asc", member))["data"]["docs"];
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(send(sandbox, "GET", std::string("/chatbot/") + kHarborHrChatbotId, member)->status,
            404);
  // Appearance edits follow the assignment: granted on Nimbus, not on Acme.
  const json look = {{"appearance", "{\"title\":\"Hi\"}"}};
  EXPECT_EQ(send(sandbox, "PATCH", std::string("/chatbot/") + kNimbusSalesChatbotId + "/appearance",
                 member, look)
                ->status,
            200);
  EXPECT_EQ(send(sandbox, "PATCH", std::string("/chatbot/") + kAcmeSupportChatbotId + "/appearance",
                 member, look)
                ->status,
            403);
  // Members may neither create bots nor read the account-wide analytics.
  EXPECT_EQ(send(sandbox, "POST", "/chatbot", member, {{"name", "Mine"}, {"chatLimit", 1}})->status,
            403);
  EXPECT_EQ(send(sandbox, "GET", "/chatbot/analytics/user", member)->status, 403);

  // Everyone else has no assignments.
  const auto owner = sandbox.signIn("owner@example.com").accessToken;
  // A user with no assignments gets an empty array, not an error.
  EXPECT_EQ(jsonOf(send(sandbox, "GET", "/chatbot/assigned", owner))["data"]["items"],
            json::array());
}

TEST(Chatbots, ChatLimitMovesCreditsWithinThePool) {
  TestSandbox sandbox;
  const auto owner = sandbox.signIn("owner@example.com").accessToken;
  const std::string path = std::string("/chatbot/") + kAcmeSupportChatbotId + "/chat-limit";
  const auto available = allocation(sandbox, owner)["availableCredits"].get<std::int64_t>();
  // Down to exactly what is used is fine; the freed credits return to the pool.
  ASSERT_EQ(send(sandbox, "PATCH", path, owner, {{"chatLimit", 1240}})->status, 200);
  EXPECT_EQ(allocation(sandbox, owner)["availableCredits"], available + 3000 - 1240);
  auto below = send(sandbox, "PATCH", path, owner, {{"chatLimit", 1239}});
  EXPECT_EQ(below->status, 400);
  EXPECT_EQ(jsonOf(below)["message"], "Allocation cannot be below messages already used (1240)");
  // The largest allowed limit is the used amount plus everything now free: 1240 + (available +
  // 3000 - 1240). Setting it empties the pool to 0.
  const auto max = 1240 + available + 3000 - 1240;
  EXPECT_EQ(send(sandbox, "PATCH", path, owner, {{"chatLimit", max + 1}})->status, 400);
  EXPECT_EQ(send(sandbox, "PATCH", path, owner, {{"chatLimit", max}})->status, 200);
  EXPECT_EQ(allocation(sandbox, owner)["availableCredits"], 0);
}

TEST(Account, MetersFeaturesAndPlanDescribeTheDemoAccount) {
  TestSandbox sandbox;
  const auto owner = sandbox.signIn("owner@example.com").accessToken;
  const auto usage = jsonOf(send(sandbox, "GET", "/chatbot/analytics/user", owner))["data"];
  // The totals sum over the seeded bots: used 1240 + 410 + 96 = 1746, allocated 3000 + 2000 + 1000
  // + 500 = 6500. Four bots hold allocations, but only 3 count as active.
  EXPECT_EQ(usage["messagesConsumed"]["used"], 1240 + 410 + 96);
  EXPECT_EQ(usage["messagesAllocated"]["allocated"], 3000 + 2000 + 1000 + 500);
  EXPECT_EQ(usage["activeBots"]["active"], 3);
  EXPECT_EQ(usage["messagesAllocated"]["percentage"], 65);

  const auto features =
      jsonOf(send(sandbox, "GET", "/user/feature-usage/status", owner))["data"]["featureUsage"];
  json byName;
  // Entries are re-keyed by featureName so that the lookups below do not depend on list order.
  for (const auto& entry : features) byName[entry["featureName"].get<std::string>()] = entry;
  EXPECT_EQ(byName["chatBot"]["used"], 4);
  EXPECT_EQ(byName["privateChatbots"]["used"], 1);
  EXPECT_EQ(byName["privateChatbots"]["limit"], 2);

  const auto plan = jsonOf(
      send(sandbox, "GET", "/subscription/me/display", owner))["data"]["subscription"]["plan"];
  EXPECT_EQ(plan["name"], "Growth");
  EXPECT_NE(plan["type"], "ENTERPRISE");

  auto models = jsonOf(send(sandbox, "GET", "/ai-model-config-provider/ai-models/for-me", owner));
  // Every model offered to the owner is active.
  for (const auto& model : models["data"]) EXPECT_TRUE(model["isActive"].get<bool>());
}

TEST(Account, PublicFileUploadTakesMultipartFilesParts) {
  TestSandbox sandbox;
  const auto owner = sandbox.signIn("owner@example.com").accessToken;
  auto client = sandbox.client();
  // Both parts share the field name files, so a single request uploads two files.
  httplib::MultipartFormDataItems items{{"files", "PNGDATA", "logo.png", "image/png"},
                                        {"files", "GIF89a", "wave.gif", "image/gif"}};
  // Another name the Host check admits: the file's address is built on the
  // sandbox's own origin all the same, never on what the request says.
  auto headers = bearer(owner);
  headers.emplace("Host", "localhost:" + std::to_string(sandbox.port()));
  auto answer = client.Post("/files/public", headers, items);
  ASSERT_EQ(answer->status, 201) << answer->body;
  const auto files = jsonOf(answer)["data"]["files"];
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0]["name"], "logo.png");
  EXPECT_EQ(files[0]["id"].get<std::string>().size(), 24u);
  EXPECT_EQ(files[0]["url"], "http://127.0.0.1:" + std::to_string(sandbox.port()) +
                                 "/files/public/" + files[0]["id"].get<std::string>());

  // Served back to anyone; only raster images keep their type.
  auto served = client.Get(("/files/public/" + files[0]["id"].get<std::string>()).c_str());
  ASSERT_EQ(served->status, 200);
  EXPECT_EQ(served->body, "PNGDATA");
  EXPECT_EQ(served->get_header_value("Content-Type"), "image/png");
  // An id of the right shape that was never stored is a 404.
  EXPECT_EQ(client.Get("/files/public/6650a1f0c2d4e8a1b3c5d7ff")->status, 404);

  // A multipart body with no part named files is refused, and so is a plain JSON body.
  auto none = client.Post("/files/public", bearer(owner),
                          httplib::MultipartFormDataItems{{"other", "x", "x.txt", "text/plain"}});
  EXPECT_EQ(none->status, 400);
  auto notMultipart = send(sandbox, "POST", "/files/public", owner, {{"files", "x"}});
  EXPECT_EQ(notMultipart->status, 400);
}

}  // namespace
}  // namespace palvinor::sandbox::testing
