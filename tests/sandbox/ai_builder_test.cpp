/*
 * Tests the chatbot builder, first the planner alone and then its HTTP routes in a sandbox. The
 * table-driven test passes request text, a mode, an optional target bot and two named models to
 * planFromRequest, then checks the reply and any proposal it makes. The fixture builds a sandbox
 * on a temporary database file and signs in an owner. Its helpers follow the order each route test
 * needs: start a run, post a message to get a proposal, then post actions such as approve, apply
 * or rollback against that proposal's id.
 */
#include <gtest/gtest.h>

#include "aibuilder/builder_plan.hpp"
#include "seed/demo_chatbots.hpp"
#include "support/stored_rows.hpp"
#include "support/test_sandbox.hpp"

namespace palvinor::sandbox::testing {
namespace {

using nlohmann::json;

// One planner expectation. Each optional field left as nullopt means the plan must leave that
// change unset, because it is compared directly with plan.changes.
struct PlanCase {
  std::string text;
  std::string mode;
  bool withTarget;
  std::string title;  // empty: no proposal
  bool approvalRequired = false;
  std::optional<std::string> name = std::nullopt;
  std::optional<std::string> headerColor = std::nullopt;
  std::optional<std::string> textPrompt = std::nullopt;
  std::vector<std::string> modelIds = {};
};

// The table expects several things. A create with no name gets "Support bot". A lowercase or named
// colour becomes uppercase hex #0A7B53. Prompt and model changes need approval. No proposal comes
// for a rename to the bot's current name, for text with no request in it, or for a modify with no
// target.
TEST(BuilderPlan, ProposalsFollowTheRequest) {
  const std::vector<NamedModel> models = {{"m-large", "Nova Large"}, {"m-mini", "Nova Mini"}};
  const TargetChatbot target{"Acme Support", "Be helpful."};
  // Model names in the text match case-insensitively, and the ids come out in the order of
  // `models`, not of the text: "nova mini and Nova Large" gives m-large, then m-mini.
  const std::vector<PlanCase> cases = {
      {.text = "A support bot for our returns policy that escalates refunds over $200.",
       .mode = "create",
       .withTarget = false,
       .title = "Create \u201cSupport bot\u201d",
       .name = "Support bot"},
      {.text = "Build a bot called \u201cReturns Desk\u201d with a green header",
       .mode = "create",
       .withTarget = true,
       .title = "Create \u201cReturns Desk\u201d",
       .name = "Returns Desk",
       .headerColor = "#0A7B53"},
      {.text = "Rename the bot to Harbor Concierge and make the header colour #0a7b53",
       .mode = "modify",
       .withTarget = true,
       .title = "Rename to \u201cHarbor Concierge\u201d \u00b7 Header #0A7B53",
       .name = "Harbor Concierge",
       .headerColor = "#0A7B53"},
      {.text = "Make it friendlier",
       .mode = "modify",
       .withTarget = true,
       .title = "Retune prompt",
       .approvalRequired = true,
       .textPrompt = "Be helpful.\n\nAnswer in a warm, friendly tone."},
      {.text = "Set the prompt to \u201cOnly talk about returns.\u201d",
       .mode = "modify",
       .withTarget = true,
       .title = "New prompt",
       .approvalRequired = true,
       .textPrompt = "Only talk about returns."},
      {.text = "Switch to nova mini and Nova Large",
       .mode = "modify",
       .withTarget = true,
       .title = "Models: Nova Large, Nova Mini",
       .approvalRequired = true,
       .modelIds = {"m-large", "m-mini"}},
      {.text = "",
       .mode = "optimize",
       .withTarget = true,
       .title = "Retune prompt",
       .approvalRequired = true,
       .textPrompt = "Be helpful.\n\nKeep answers short: three sentences at most. Cite the "
                     "knowledge base, and offer a human hand-over when unsure."},
      {.text = "Rename it to Acme Support", .mode = "modify", .withTarget = true, .title = ""},
      {.text = "Hello there", .mode = "modify", .withTarget = true, .title = ""},
      {.text = "Rename it to Anything", .mode = "modify", .withTarget = false, .title = ""},
  };
  // SCOPED_TRACE labels each failure with its mode and text, so a failing row can be found in the
  // table.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode + ": " + c.text);
    const auto answer = planFromRequest(
        c.text, c.mode, c.withTarget ? std::optional(target) : std::nullopt, models);
    // Every case needs a reply, even when no proposal is made.
    EXPECT_FALSE(answer.reply.empty());
    if (c.title.empty()) {
      EXPECT_FALSE(answer.proposal);
      continue;
    }
    ASSERT_TRUE(answer.proposal);
    const auto& plan = *answer.proposal;
    EXPECT_EQ(plan.title, c.title);
    // The lowercase request mode must come back uppercase; any mode other than create or modify is
    // expected as OPTIMIZE.
    EXPECT_EQ(plan.mode, c.mode == "create"   ? "CREATE"
                         : c.mode == "modify" ? "MODIFY"
                                              : "OPTIMIZE");
    EXPECT_EQ(plan.approvalRequired, c.approvalRequired);
    EXPECT_EQ(plan.changes.name, c.name);
    EXPECT_EQ(plan.changes.headerColor, c.headerColor);
    // Create rows give no expected prompt, so the prompt is only checked for modify and optimize.
    if (c.mode != "create") EXPECT_EQ(plan.changes.textPrompt, c.textPrompt);
    // This compares whole vectors, so both the order and the count of model ids matter.
    EXPECT_EQ(plan.changes.modelIds, c.modelIds);
  }
}

// Each test gets a fresh database file and sandbox, so runs and bot rows from one test never reach
// another.
class BuilderRoutes : public ::testing::Test {
 protected:
  // file_ is declared before sandbox_, so it is built first and its path already exists here;
  // swapping the two field declarations would pass a path from an unbuilt object.
  BuilderRoutes() : sandbox_(TestSandboxSettings{.databasePath = file_.path()}) {}

  void SetUp() override { owner_ = sandbox_.signIn("owner@example.com").accessToken; }

  // forceNew asks for a new run instead of the user's current one. The helper returns "" if the
  // response has no run id, which makes the later calls fail.
  std::string startRun(const std::string& token, const std::string& mode) {
    auto started =
        sendJson(sandbox_, "POST", "/ai-builder/runs", token, {{"forceNew", true}, {"mode", mode}});
    EXPECT_EQ(started->status, 201) << started->body;
    return jsonOf(started)["data"]["run"].value("id", "");
  }

  // Asks the builder and answers the proposal it made.
  json propose(const std::string& token, const std::string& run, const std::string& mode,
               const std::string& text, const std::string& target = "") {
    json body = {{"text", text}, {"mode", mode}};
    // The target id is only sent when one is given; create requests leave it out.
    if (!target.empty()) body["targetChatbotId"] = target;
    auto sent = sendJson(sandbox_, "POST", "/ai-builder/runs/" + run + "/messages", token, body);
    EXPECT_EQ(sent->status, 201) << sent->body;
    // The proposal is JSON null when the builder made none, and act() would then build a path with
    // an empty id.
    return jsonOf(sent)["data"]["proposal"];
  }

  // The action name is the last path segment, and the request has no body.
  httplib::Result act(const std::string& token, const json& proposal, const std::string& action) {
    return sendJson(sandbox_, "POST",
                    "/ai-builder/proposals/" + proposal.value("id", "") + "/" + action, token);
  }

  TemporaryDatabaseFile file_;
  TestSandbox sandbox_;
  std::string owner_;
};

// The raw stored row is taken before apply and must match exactly after rollback. A check through
// the API alone would miss changes that the route does not return.
TEST_F(BuilderRoutes, RollbackRestoresTheStoredBotByteForByte) {
  const auto run = startRun(owner_, "modify");
  const auto proposal = propose(owner_, run, "modify",
                                "Rename the bot to Harbor Concierge and make the header #0A7B53",
                                kNimbusSalesChatbotId);
  ASSERT_EQ(proposal["status"], "DRAFT");
  // This opens the same file directly, so rows are read without going through the sandbox routes.
  Database db(file_.path());
  const auto before = storedRow(db, "chatbots", kNimbusSalesChatbotId);
  ASSERT_FALSE(before.empty());

  ASSERT_EQ(act(owner_, proposal, "apply")->status, 200);
  EXPECT_NE(storedRow(db, "chatbots", kNimbusSalesChatbotId), before);
  const auto changed =
      jsonOf(sendJson(sandbox_, "GET", std::string("/chatbot/") + kNimbusSalesChatbotId,
                      owner_))["data"]["chatbot"];
  EXPECT_EQ(changed["name"], "Harbor Concierge");
  // appearance comes back as a JSON string, not an object, so it is parsed before its keys are
  // checked.
  const auto appearance = json::parse(changed["appearance"].get<std::string>());
  EXPECT_EQ(appearance["brandingCustomization"]["chatWindowHeaderBgColor"], "#0A7B53");
  EXPECT_EQ(appearance["title"], "Harbor Concierge");
  EXPECT_TRUE(appearance.contains("welcomeMessage")) << "other keys are kept";

  ASSERT_EQ(act(owner_, proposal, "rollback")->status, 200);
  EXPECT_EQ(storedRow(db, "chatbots", kNimbusSalesChatbotId), before);
  const auto shown = jsonOf(sendJson(sandbox_, "GET", "/ai-builder/runs/" + run, owner_))["data"];
  EXPECT_EQ(shown["proposals"][0]["status"], "ROLLED_BACK");
  // After rollback, the test expects the run's first message to have the SYSTEM role.
  EXPECT_EQ(shown["messages"][0]["role"], "SYSTEM");
  // Once a proposal is rolled back, both a second rollback and a new apply must be refused with
  // 409.
  EXPECT_EQ(act(owner_, proposal, "rollback")->status, 409);
  EXPECT_EQ(act(owner_, proposal, "apply")->status, 409);
}

// Applying before approval and approving twice must both give 409; only approve then apply
// succeeds.
TEST_F(BuilderRoutes, PromptChangesWaitForTheirApproval) {
  const auto run = startRun(owner_, "modify");
  const auto proposal =
      propose(owner_, run, "modify", "Set the prompt to \"Only returns.\"", kAcmeSupportChatbotId);
  ASSERT_EQ(proposal["approvalRequired"], true);
  EXPECT_EQ(act(owner_, proposal, "apply")->status, 409);
  ASSERT_EQ(act(owner_, proposal, "approve")->status, 200);
  EXPECT_EQ(act(owner_, proposal, "approve")->status, 409);
  ASSERT_EQ(act(owner_, proposal, "apply")->status, 200);
  const auto chatbot =
      jsonOf(sendJson(sandbox_, "GET", std::string("/chatbot/") + kAcmeSupportChatbotId,
                      owner_))["data"]["chatbot"];
  EXPECT_EQ(chatbot["textPrompt"], "Only returns.");
  // Setting a text prompt must also clear aiPromptId.
  EXPECT_TRUE(chatbot["aiPromptId"].is_null());
}

TEST_F(BuilderRoutes, CreatedBotGoesAgainOnRollback) {
  const auto run = startRun(owner_, "create");
  const auto proposal = propose(owner_, run, "create", "A bot called \"Returns Desk\"");
  auto applied = act(owner_, proposal, "apply");
  ASSERT_EQ(applied->status, 200) << applied->body;
  const auto created = jsonOf(applied)["data"].value("createdChatbotId", "");
  const auto chatbot =
      jsonOf(sendJson(sandbox_, "GET", "/chatbot/" + created, owner_))["data"]["chatbot"];
  EXPECT_EQ(chatbot["name"], "Returns Desk");

  ASSERT_EQ(act(owner_, proposal, "rollback")->status, 200);
  // Rolling back a create removes the new bot, so reading it afterwards gives 404.
  EXPECT_EQ(sendJson(sandbox_, "GET", "/chatbot/" + created, owner_)->status, 404);
  const auto shown = jsonOf(sendJson(sandbox_, "GET", "/ai-builder/runs/" + run, owner_))["data"];
  // The run still lists exactly one proposal, now marked ROLLED_BACK.
  ASSERT_EQ(shown["proposals"].size(), 1u);
  EXPECT_EQ(shown["proposals"][0]["status"], "ROLLED_BACK");
}

TEST_F(BuilderRoutes, RunsAreTheirUsersAlone) {
  const auto run = startRun(owner_, "modify");
  const auto proposal =
      propose(owner_, run, "modify", "Make the header purple", kAcmeSupportChatbotId);
  const auto superAdmin = sandbox_.signIn("superadmin@example.com").accessToken;
  // Another user gets 404, not 403, even with a super-admin sign-in, so another user's run is
  // answered as if it did not exist.
  EXPECT_EQ(sendJson(sandbox_, "GET", "/ai-builder/runs/" + run, superAdmin)->status, 404);
  EXPECT_EQ(act(superAdmin, proposal, "apply")->status, 404);

  // The same run comes back until a new one is asked for.
  const auto resumed = sendJson(sandbox_, "POST", "/ai-builder/runs", owner_,
                                {{"forceNew", false}, {"mode", "create"}});
  // With forceNew false, the existing run comes back even though a different mode is asked for.
  EXPECT_EQ(jsonOf(resumed)["data"]["run"]["id"], run);
  // An admin without the configuration grant may ask, but not apply to a bot.
  const auto admin = sandbox_.signIn("admin@example.com").accessToken;
  const auto adminRun = startRun(admin, "modify");
  const auto adminProposal =
      propose(admin, adminRun, "modify", "Make the header purple", kAcmeSupportChatbotId);
  EXPECT_EQ(act(admin, adminProposal, "apply")->status, 403);
  const auto member = sandbox_.signIn("member@example.com").accessToken;
  // A member may not start a run at all.
  EXPECT_EQ(sendJson(sandbox_, "POST", "/ai-builder/runs", member,
                     {{"forceNew", true}, {"mode", "create"}})
                ->status,
            403);
}

}  // namespace
}  // namespace palvinor::sandbox::testing
