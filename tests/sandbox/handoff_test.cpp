/*
 * Tests handoff requests against the sandbox's demo data: listing with status filters and search,
 * analytics counts and average response time, status moves that go only forward and need a note to
 * cancel, and the per-chatbot handoff setting. The fixture signs in an admin before each test, and
 * patch sends JSON with that admin's token.
 */
#include <gtest/gtest.h>

#include "handoff/handoff_store.hpp"
#include "leads/demo_chatbots.hpp"
#include "support/test_sandbox.hpp"

namespace palvinor::sandbox::testing {
namespace {

using nlohmann::json;

class Handoff : public ::testing::Test {
 protected:
  void SetUp() override { token_ = sandbox_.signIn("admin@example.com").accessToken; }

  json getJson(const std::string& path) { return jsonOf(sandbox_.get(path, bearer(token_))); }

  httplib::Result patch(const std::string& path, const json& body) {
    return sandbox_.client().Patch(path, bearer(token_), body.dump(), "application/json");
  }

  // Page 1 with a limit of 50 holds all six demo requests, so the sizes below are whole counts.
  json requests(const std::string& query = "") {
    return getJson("/handoff?chatbotId=" + kDemoChatbot + "&page=1&limit=50" +
                   query)["data"]["handoffRequests"];
  }

  TestSandbox sandbox_;
  std::string token_;
};

TEST_F(Handoff, ListsFiltersAndCounts) {
  // The six demo requests split 2 pending, 1 in progress, 2 resolved and 1 cancelled; the search
  // matches without regard to case.
  EXPECT_EQ(requests().size(), 6u);
  EXPECT_EQ(requests("&status=PENDING").size(), 2u);
  EXPECT_EQ(requests("&search=REFUND").size(), 1u);
  // An unknown status is refused with a message array listing the allowed values.
  EXPECT_EQ(getJson("/handoff?chatbotId=" + kDemoChatbot + "&status=OPEN")["message"],
            json::array({"status must be one of the following values: PENDING, IN_PROGRESS, "
                         "RESOLVED, CANCELLED"}));

  const auto analytics = getJson("/handoff/analytics?chatbotId=" + kDemoChatbot)["data"];
  EXPECT_EQ(analytics["byStatus"],
            json({{"pending", 2}, {"inProgress", 1}, {"resolved", 2}, {"cancelled", 1}}));
  // 39 divided by 4 is 9.75, and the route reports 9.8, so the average is rounded to one decimal
  // place.
  EXPECT_DOUBLE_EQ(analytics["avgResponseTimeMinutes"].get<double>(), 9.8);  // (9+6+21+3)/4
}

TEST_F(Handoff, MovesForwardAndNeedsANoteToCancel) {
  const std::string id = requests("&status=PENDING")[0]["id"];

  // A note of only spaces counts as missing, so the note is trimmed before the check.
  auto noNote =
      patch("/handoff/" + id + "/status", {{"status", "CANCELLED"}, {"statusNote", "  "}});
  ASSERT_TRUE(noNote);
  EXPECT_EQ(noNote->status, 400);
  EXPECT_EQ(jsonOf(noNote)["message"],
            json::array({"statusNote is required when cancelling a request"}));

  // Moving the clock five minutes before starting gives this request a response time; the
  // in-progress count goes from 1 to 2.
  sandbox_.clock().advance(std::chrono::minutes(5));
  auto started = patch("/handoff/" + id + "/status", {{"status", "IN_PROGRESS"}});
  ASSERT_TRUE(started);
  EXPECT_EQ(started->status, 200) << started->body;
  EXPECT_EQ(
      getJson("/handoff/analytics?chatbotId=" + kDemoChatbot)["data"]["byStatus"]["inProgress"], 2);

  auto cancelled =
      patch("/handoff/" + id + "/status", {{"status", "CANCELLED"}, {"statusNote", "Duplicate"}});
  ASSERT_TRUE(cancelled);
  EXPECT_EQ(jsonOf(cancelled)["data"]["statusNote"], "Duplicate");

  // Closed requests stay closed.
  auto reopened = patch("/handoff/" + id + "/status", {{"status", "PENDING"}});
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->status, 400);
  // A well-formed id with no request behind it gets 404.
  EXPECT_EQ(patch("/handoff/5a0000000000000000000000/status", {{"status", "RESOLVED"}})->status,
            404);
}

// The setting is per bot: the demo bot starts enabled, the HR helper disabled, and a non-boolean
// value gets 400.
TEST_F(Handoff, SettingsSwitchPerChatbot) {
  const std::string path = "/chatbot/" + kDemoChatbot + "/handoff-settings";
  EXPECT_EQ(getJson(path)["data"]["settings"]["handoffEnabled"], true);
  EXPECT_EQ(getJson(std::string("/chatbot/") + demo_chatbot::kHarborHrHelper +
                    "/handoff-settings")["data"]["settings"]["handoffEnabled"],
            false);
  ASSERT_EQ(patch(path, {{"handoffEnabled", false}})->status, 200);
  EXPECT_EQ(getJson(path)["data"]["settings"]["handoffEnabled"], false);
  EXPECT_EQ(patch(path, {{"handoffEnabled", "no"}})->status, 400);
}

// The pure transition check: pending may start or be cancelled, in progress may be resolved, and
// nothing moves back or out of a closed state.
TEST(HandoffTransitions, OnlyOpenRequestsMove) {
  using namespace handoff_status;
  EXPECT_TRUE(handoffTransitionAllowed(kPending, kInProgress));
  EXPECT_TRUE(handoffTransitionAllowed(kPending, kCancelled));
  EXPECT_TRUE(handoffTransitionAllowed(kInProgress, kResolved));
  EXPECT_FALSE(handoffTransitionAllowed(kInProgress, kPending));
  EXPECT_FALSE(handoffTransitionAllowed(kResolved, kInProgress));
  EXPECT_FALSE(handoffTransitionAllowed(kCancelled, kResolved));
}

}  // namespace
}  // namespace palvinor::sandbox::testing
