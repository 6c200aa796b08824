/*
 * Exercises team management through a running sandbox: staff invitations and their links, per-bot
 * staff rights, the administrator permission switches, deletion requests that wait for a manager,
 * and the seat limit. Each test signs in the demo owner in SetUp and drives the server through
 * send, which attaches a bearer token. Invitation links are read back from the lines the sandbox
 * prints, and accept posts a link's token as a form. Tests move the manual clock and change rights
 * partway through, so the order of steps within a test matters.
 */
#include <gtest/gtest.h>

#include <regex>

#include "access/admin_grants.hpp"
#include "seed/demo_accounts.hpp"
#include "support/test_sandbox.hpp"

namespace palvinor::sandbox::testing {
namespace {

using nlohmann::json;

class TeamTest : public ::testing::Test {
 protected:
  TeamTest() : sandbox_(TestSandboxSettings{.maxCodeRequests = 0}) {}

  void SetUp() override { owner_ = sandbox_.signIn(kDemoOwner.email).accessToken; }

  // GET sends no body; any method not named here is sent as a POST with the JSON body.
  httplib::Result send(const std::string& token, const std::string& method, const std::string& path,
                       const json& body = json::object()) {
    auto client = sandbox_.client();
    const auto headers = bearer(token);
    if (method == "GET") return client.Get(path, headers);
    if (method == "DELETE") return client.Delete(path, headers, body.dump(), "application/json");
    if (method == "PATCH") return client.Patch(path, headers, body.dump(), "application/json");
    return client.Post(path, headers, body.dump(), "application/json");
  }

  // The link the sandbox printed for the latest invitation to `email`.
  std::string inviteLinkToken(const std::string& email) {
    std::string token;
    // Every printed invitation line for this address matches, and the loop keeps the last one, so
    // after a resend the newest link wins; if no line was printed, the token is empty.
    const std::regex line("invitation for " + email + ": .*token=([A-Za-z0-9_-]+)");
    for (const auto& text : sandbox_.codeLines()) {
      std::smatch match;
      if (std::regex_search(text, match, line)) token = match[1];
    }
    return token;
  }

  int accept(const std::string& token) {
    // Returns 0 when the server gives no answer, so the comparison fails with a number instead of
    // a crash.
    auto answer = sandbox_.client().Post("/invitations/accept", "token=" + token,
                                         "application/x-www-form-urlencoded");
    return answer ? answer->status : 0;
  }

  std::string inviteStaff(const std::string& email, const json& permissions) {
    // The invitation grants one bot, with `permissions` as that bot's rights.
    auto answer = send(owner_, "POST", "/staff/invite",
                       {{"email", email},
                        {"chatbotIds", {kAcmeSupportChatbotId}},
                        {"permissions", {{kAcmeSupportChatbotId, permissions}}}});
    EXPECT_EQ(answer->status, 201) << answer->body;
    return inviteLinkToken(email);
  }

  std::string staffIdOf(const std::string& email) {
    // Looks up the owner's staff list and returns the id for this address, or an empty string when
    // no member matches.
    const auto staff = jsonOf(send(owner_, "GET", "/staff"));
    for (const auto& member : staff["data"]["items"]) {
      if (member["email"] == email) return member["id"];
    }
    return "";
  }

  TestSandbox sandbox_;
  std::string owner_;
};

TEST_F(TeamTest, AnInvitationLinkWorksOnceBeforeItExpiresAndOnlyForANewcomer) {
  // Single use.
  const auto token = inviteStaff("new@example.com", json::object());
  ASSERT_FALSE(token.empty());
  // Opening the link shows the accept page without using the link up; only the POST below spends
  // it.
  auto page = sandbox_.client().Get("/invitations/accept?token=" + token);
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("Accept invitation"), std::string::npos);
  EXPECT_EQ(accept(token), 200);
  // A spent token gets the same 404 as a token that never existed.
  EXPECT_EQ(accept(token), 404);
  EXPECT_EQ(accept("made-up"), 404);

  // A resend replaces the link; a cancelled one is dead.
  const auto first = inviteStaff("resent@example.com", json::object());
  const auto invitations = jsonOf(send(owner_, "GET", "/admin-invitation/invitations"));
  // The earlier invitation was accepted, so the test expects only the new one here.
  ASSERT_EQ(invitations["data"]["invitations"].size(), 1u);
  const std::string id = invitations["data"]["invitations"][0]["id"];
  EXPECT_EQ(send(owner_, "POST", "/admin-invitation/resend/" + id)->status, 200);
  // The resend replaced the first link, so the first link no longer works.
  EXPECT_EQ(accept(first), 404);
  // This is read after the resend, so it is the replacement link.
  const auto second = inviteLinkToken("resent@example.com");
  EXPECT_EQ(send(owner_, "DELETE", "/admin-invitation/cancel/" + id)->status, 200);
  EXPECT_EQ(accept(second), 404);

  // Expired after a week.
  const auto late = inviteStaff("late@example.com", json::object());
  // A week plus one hour puts the link past its lifetime; the answer is 410, not the 404 of an
  // unknown token.
  sandbox_.clock().advance(std::chrono::hours(24 * 7 + 1));
  EXPECT_EQ(accept(late), 410);
  // The sandbox's default access token lasts 900 seconds, far less than the week just skipped.
  owner_ = sandbox_.signIn(kDemoOwner.email).accessToken;  // the old one expired meanwhile

  // An address of another account cannot join this one.
  sandbox_.signIn("elsewhere@example.net");
  // The address signed in first, so it already has an account of its own. The invitation is still
  // created, but accepting it conflicts and the address never appears in the staff list.
  EXPECT_EQ(accept(inviteStaff("elsewhere@example.net", json::object())), 409);
  EXPECT_EQ(staffIdOf("elsewhere@example.net"), "");
}

TEST_F(TeamTest, AStaffMembersRightsFollowTheirAssignmentAtTheirNextRequest) {
  // Rights are given per area and action: viewing chat logs, and viewing and adding to the
  // knowledge base.
  ASSERT_EQ(accept(inviteStaff("agent@example.com",
                               {{"chatLogs", {{"view", true}}},
                                {"knowledgeBase", {{"view", true}, {"add", true}}}})),
            200);
  auto member = sandbox_.signIn("agent@example.com");
  const auto assigned = jsonOf(send(member.accessToken, "GET", "/chatbot/assigned"));
  ASSERT_EQ(assigned["data"]["items"].size(), 1u);
  EXPECT_EQ(assigned["data"]["items"][0]["id"], kAcmeSupportChatbotId);
  const json qna = {{"chatbotId", kAcmeSupportChatbotId}, {"question", "Q?"}, {"answer", "A."}};
  const json text = {{"chatbotId", kAcmeSupportChatbotId}, {"content", "Opening hours: 9 to 5."}};
  // This succeeds under the rights granted above, while the Q&A post on the next line is refused.
  EXPECT_EQ(send(member.accessToken, "POST", "/text-training", text)->status, 201);
  EXPECT_EQ(send(member.accessToken, "POST", "/qna", qna)->status, 403);  // qna not granted
  // A bot outside the assignment answers 404, as if it did not exist.
  EXPECT_EQ(
      send(member.accessToken, "GET", std::string("/chatbot/") + kNimbusSalesChatbotId)->status,
      404);

  // The owner takes every bot away: the same token sees nothing at once.
  const auto id = staffIdOf("agent@example.com");
  EXPECT_EQ(
      send(owner_, "POST", "/staff/" + id + "/assign", {{"chatbotIds", json::array()}})->status,
      200);
  EXPECT_EQ(
      send(member.accessToken, "GET", std::string("/chatbot/") + kAcmeSupportChatbotId)->status,
      404);

  // Removed: the next refresh is refused.
  EXPECT_EQ(send(owner_, "DELETE", "/staff/" + id)->status, 200);
  // Once the member is removed, their refresh token stops working even though it has not expired.
  auto refresh = sandbox_.client().Get("/auth/refresh", bearer(member.refreshToken));
  EXPECT_EQ(refresh->status, 401);
}

TEST_F(TeamTest, EachAdministratorSwitchGuardsItsRoutes) {
  // Each case names one switch and a request that this switch should control.
  const auto admin = sandbox_.signIn(kDemoAdmin.email).accessToken;
  const std::string acme = std::string("/chatbot/") + kAcmeSupportChatbotId;
  struct Case {
    const char* key;
    std::string method;
    std::string path;
    json body;
  };
  const std::vector<Case> cases = {
      {"chatbotCreation", "POST", "/chatbot", {{"name", "Spare"}, {"chatLimit", 1}}},
      {"chatLogs", "PATCH", acme + "/handoff-settings", {{"handoffEnabled", true}}},
      {"knowledgeBase",
       "POST",
       "/qna",
       {{"chatbotId", kAcmeSupportChatbotId}, {"question", "Q?"}, {"answer", "A."}}},
      {"configuration", "PATCH", acme + "/text-prompt", {{"textPrompt", "Be brief."}}},
      {"teamManagement", "GET", "/admin-invitation/list", json::object()},
      {"canDeleteChatbots", "DELETE", acme, {{"typedChatbotName", "Acme Support"}}},
  };
  // Sets one switch through the owner's permissions route and checks that the change was accepted.
  const auto grantOnly = [&](const std::string& key, bool on) {
    json permissions = json::object();
    permissions[key] = on;
    EXPECT_EQ(send(owner_, "PATCH", "/admin-invitation/" + kDemoAdmin.id() + "/permissions",
                   {{"permissions", permissions}})
                  ->status,
              200);
  };
  // For each switch, the request is refused with the switch off and allowed (any status below 300)
  // with it on, which ties each route to its own switch.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    grantOnly(c.key, false);
    EXPECT_EQ(send(admin, c.method, c.path, c.body)->status, 403);
    grantOnly(c.key, true);
    const auto answer = send(admin, c.method, c.path, c.body);
    EXPECT_LT(answer->status, 300) << answer->body;
  }
  // The administrator's deletion only asked: the bot stays until a manager answers.
  EXPECT_EQ(send(owner_, "GET", acme)->status, 200);
}

// adminKeyForRoute maps a method and path to the switch that guards it, or to none.
TEST(AdminGrants, RouteFamiliesNameTheirSwitch) {
  struct Case {
    const char* method;
    const char* path;
    std::optional<std::string_view> key;
  };
  // The method matters: GET /chatbot has no switch but POST does. Families match whole path
  // segments, so "/staffing" is not part of "/staff", and routes below a bot are left to that
  // bot's own areas.
  const std::vector<Case> cases = {
      {"POST", "/stripe/create-addon-checkout-session", "billing"},
      {"GET", "/billing/invoices", "billing"},
      {"POST", "/phone-line/number", "voiceLine"},
      {"GET", "/admin-invitation/list", "teamManagement"},
      {"POST", "/chatbot-deletion-requests/x/approve", "teamManagement"},
      {"POST", "/staff/invite", "teamManagement"},
      {"GET", "/staff", std::nullopt},  // reading the staff list is every administrator's
      {"GET", "/staffing", std::nullopt},
      {"POST", "/chatbot", "chatbotCreation"},
      {"GET", "/chatbot", std::nullopt},
      {"DELETE", "/chatbot/abc", "canDeleteChatbots"},
      {"DELETE", "/chatbot/abc/whitelist/remove", std::nullopt},  // the bot's own areas decide
      {"GET", "/subscription/me/display", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(adminKeyForRoute(c.method, c.path), c.key) << c.method << " " << c.path;
  }
}

TEST_F(TeamTest, AnAdministratorsDeletionWaitsForAManager) {
  const auto admin = sandbox_.signIn(kDemoAdmin.email).accessToken;
  // teamManagement is granted too, so the later refusal of the admin's own approval is not caused
  // by a missing switch.
  ASSERT_EQ(send(owner_, "PATCH", "/admin-invitation/" + kDemoAdmin.id() + "/permissions",
                 {{"permissions", {{"canDeleteChatbots", true}, {"teamManagement", true}}}})
                ->status,
            200);
  // ask expects the deletion request to be accepted with 200; pending lists the requests still
  // waiting.
  const auto ask = [&](const std::string& id, const std::string& name) {
    EXPECT_EQ(send(admin, "DELETE", "/chatbot/" + id, {{"typedChatbotName", name}})->status, 200);
  };
  const auto pending = [&] {
    return jsonOf(
        send(owner_, "GET", "/chatbot-deletion-requests?status=PENDING"))["data"]["items"];
  };
  ask(kNimbusSalesChatbotId, "Nimbus Sales");
  // Asking twice for the same bot does not add a second pending request, so three asks leave two.
  ask(kNimbusSalesChatbotId, "Nimbus Sales");  // the same request again
  ask(kHarborHrChatbotId, "Harbor HR Helper");
  auto requests = pending();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0]["requestedByEmail"], kDemoAdmin.email);
  // The newest request comes first, so index 0 holds the later ask.
  const std::string harbor = requests[0]["id"], nimbus = requests[1]["id"];

  // The requester cannot answer their own request.
  EXPECT_EQ(send(admin, "POST", "/chatbot-deletion-requests/" + nimbus + "/approve")->status, 403);
  // The requester's own approval was refused with 403 even though they hold teamManagement; the
  // owner's denial below leaves the bot in place.
  EXPECT_EQ(send(owner_, "POST", "/chatbot-deletion-requests/" + nimbus + "/deny",
                 {{"denyReason", "Still in use"}})
                ->status,
            200);
  EXPECT_EQ(send(owner_, "GET", std::string("/chatbot/") + kNimbusSalesChatbotId)->status, 200);
  EXPECT_EQ(send(owner_, "POST", "/chatbot-deletion-requests/" + harbor + "/approve")->status, 200);
  // Approving deleted the bot, so the owner now gets 404.
  EXPECT_EQ(send(owner_, "GET", std::string("/chatbot/") + kHarborHrChatbotId)->status, 404);
  // A request that was already answered cannot be approved again and gets 400.
  EXPECT_EQ(send(owner_, "POST", "/chatbot-deletion-requests/" + harbor + "/approve")->status, 400);
  EXPECT_TRUE(pending().empty());
}

TEST_F(TeamTest, InvitationsStopAtTheSeatLimit) {
  const auto allowance = [&] { return jsonOf(send(owner_, "GET", "/staff/can-add"))["data"]; };
  // The demo plan's five seats: the super admin, the admin and the member take three.
  EXPECT_EQ(allowance(), json({{"canAdd", true}, {"limit", 5}, {"currentUsage", 3}}));
  // Pending invitations take seats: the 3 members, plus the admin invitation here, plus the staff
  // invitation below make 5, the limit, so canAdd turns false.
  const json admin = {{"email", "a1@example.com"}, {"permissions", json::object()}};
  EXPECT_EQ(send(owner_, "POST", "/admin-invitation/invite", admin)->status, 201);
  // A second invitation to an address that already has one pending conflicts.
  EXPECT_EQ(send(owner_, "POST", "/admin-invitation/invite", admin)->status, 409);  // pending
  inviteStaff("s1@example.com", json::object());
  EXPECT_EQ(allowance()["canAdd"], false);
  // With every seat taken, a new address is refused with 403.
  EXPECT_EQ(send(owner_, "POST", "/admin-invitation/invite",
                 {{"email", "a2@example.com"}, {"permissions", json::object()}})
                ->status,
            403);
  // An address already on the team gets 409 even with the seats full, so that conflict is reported
  // before the seat limit.
  EXPECT_EQ(send(owner_, "POST", "/admin-invitation/invite",
                 {{"email", kDemoAdmin.email}, {"permissions", json::object()}})
                ->status,
            409);
}

}  // namespace
}  // namespace palvinor::sandbox::testing
