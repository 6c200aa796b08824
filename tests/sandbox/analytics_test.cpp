/*
 * Exercises the sandbox's analytics and ROI endpoints against seeded demo data. The fixture signs
 * the owner in once, and small helpers send each request and unwrap the "data" member of its
 * answer. Tests compare totals before and after a chat, and check which bots have data in each
 * period. They also tie the ROI figures together by fixed arithmetic and confirm that bad requests
 * get the expected status.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "seed/demo_chatbots.hpp"
#include "support/test_sandbox.hpp"

namespace palvinor::sandbox::testing {
namespace {

using nlohmann::json;

// The test clock stands at 2026-01-01T00:00Z: 19:00 on December 31 in the demo account's
// New York.
class Analytics : public ::testing::Test {
 protected:
  // Each test gets a fresh sandbox, so the owner's token is taken anew every time.
  void SetUp() override { token_ = sandbox_.signIn("owner@example.com").accessToken; }

  // Sends the bot and period as a JSON body; periods here are lower case, such as "today" or
  // "this_week".
  json analytics(const std::string& chatbotId, const std::string& period) {
    return jsonOf(sandbox_.postJson("/chatbot/analytics",
                                    {{"chatbotId", chatbotId}, {"period", period}},
                                    bearer(token_)))["data"];
  }
  // ROI reports are read by GET with the period in the query, e.g.
  // "/roi/bot/<id>/trends?period=TODAY"; these periods are upper case, and a lower-case one is
  // refused in the last test.
  json roi(const std::string& what, const std::string& chatbotId, const std::string& period) {
    return jsonOf(sandbox_.get("/roi/bot/" + chatbotId + "/" + what + "?period=" + period,
                               bearer(token_)))["data"];
  }
  // Sums the messages of every chart point, so the result is the period's whole traffic however
  // many points it is split into.
  static std::int64_t chartTotal(const json& answer) {
    std::int64_t total = 0;
    for (const auto& point : answer["activityChart"])
      total += point["messages"].get<std::int64_t>();
    return total;
  }
  // Opens a new conversation with the demo bot and streams one question into it, which adds
  // exactly one question and one answer to the analytics.
  void chat(const std::string& question) {
    const auto id = jsonOf(sandbox_.postJson("/conversations", {{"chatbotId", kDemoChatbot}},
                                             bearer(token_)))["data"]["conversation"]["id"]
                        .get<std::string>();
    auto headers = bearer(token_);
    headers.emplace("X-Sandbox-Piece-Ms", "0");
    const auto reply = sandbox_.client().Post(
        "/chatbot/" + kDemoChatbot + "/message-stream", headers,
        json{{"message", question}, {"conversationId", id}}.dump(), "application/json");
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->status, 200);
  }

  TestSandbox sandbox_;
  std::string token_;
};

TEST_F(Analytics, TodayCountsTheDemoHistoryAndGrowsWithAChat) {
  const auto before = analytics(kDemoChatbot, "today");
  // The today chart has one point per hour, so index 19 is the hour the clock stands in.
  ASSERT_EQ(before["activityChart"].size(), 24u);
  EXPECT_EQ(before["activityChart"][19]["period"], "19:00");
  EXPECT_EQ(before["messagesUsed"]["total"], 3000);
  EXPECT_EQ(before["trainingCharacters"]["current"], 182400);
  EXPECT_EQ(before["trainingCharacters"]["total"], 1000000);
  EXPECT_GT(chartTotal(before), 0);

  chat("How long do refunds take?");
  const auto after = analytics(kDemoChatbot, "today");
  // The question and the answer, in the hour the clock stands in.
  EXPECT_EQ(chartTotal(after), chartTotal(before) + 2);
  EXPECT_EQ(after["activityChart"][19]["messages"].get<int>(),
            before["activityChart"][19]["messages"].get<int>() + 2);
  // Usage counts only the user's question, so it grows by one while the chart grows by two.
  EXPECT_EQ(after["messagesUsed"]["used"].get<int>(),
            before["messagesUsed"]["used"].get<int>() + 1);
  // The owner chatted earlier today (the seeded pinned chat): still one user.
  EXPECT_EQ(after["totalActiveUsers"], before["totalActiveUsers"]);
}

TEST_F(Analytics, EveryPeriodOfTheDemoBotsHasDataAndABotWithoutChatsHasNone) {
  // The demo and Harbor bots have seeded history in every period, while the Orbit bot has no chats
  // and must answer zeros with isIncrease true.
  for (const char* period : {"today", "this_week", "this_month", "this_year"}) {
    SCOPED_TRACE(period);
    EXPECT_GT(chartTotal(analytics(kDemoChatbot, period)), 0);
    EXPECT_GT(chartTotal(analytics(kHarborHrChatbotId, period)), 0);
    const auto empty = analytics(kOrbitOnboardingChatbotId, period);
    EXPECT_EQ(chartTotal(empty), 0);
    EXPECT_EQ(empty["totalActiveUsers"],
              (json{{"count", 0}, {"isIncrease", true}, {"percentageChange", 0.0}}));
    EXPECT_EQ(empty["totalTimeUsed"]["formatted"], "0h 0m");
  }
  EXPECT_EQ(analytics(kDemoChatbot, "this_year")["activityChart"][0]["period"], "Jan");
}

TEST_F(Analytics, TheRoiReportValuesEachConversationHandledWithoutAHuman) {
  struct Case {
    const char* period;
    std::size_t points;
    const char* granularity;
  };
  // Point counts follow the granularity: 24 hours today, 31 days in the clock's month, 7 and 30
  // days for the rolling windows, 12 months in a year.
  for (const auto& c : std::vector<Case>{{"TODAY", 24, "hourly"},
                                         {"THIS_MONTH", 31, "daily"},
                                         {"LAST_7_DAYS", 7, "daily"},
                                         {"LAST_30_DAYS", 30, "daily"},
                                         {"THIS_YEAR", 12, "monthly"}}) {
    SCOPED_TRACE(c.period);
    const auto trends = roi("trends", kDemoChatbot, c.period)["trends"];
    EXPECT_EQ(trends["dataPoints"].size(), c.points);
    EXPECT_EQ(trends["granularity"], c.granularity);
    const auto metrics = roi("metrics", kDemoChatbot, c.period)["metrics"];
    EXPECT_EQ(metrics["currency"], "USD");
    const auto conversations = metrics["totalConversations"].get<double>();
    // Each handled conversation is worth $5 and 8 minutes, so e.g. moneySaved 150 means 30
    // handled, hoursSaved 30*8/60 = 4 and, out of 40 conversations, automationRate 75.
    const auto handled = metrics["moneySaved"]["value"].get<double>() / 5.0;  // $5 each by default
    EXPECT_LE(handled, conversations);
    EXPECT_NEAR(metrics["automationRate"]["value"].get<double>(),
                conversations == 0 ? 0 : handled / conversations * 100, 0.05);
    EXPECT_NEAR(metrics["hoursSaved"]["value"].get<double>(), handled * 8 / 60, 0.05);
    double trendConversations = 0;
    for (const auto& point : trends["dataPoints"])
      trendConversations += point["conversations"].get<double>();
    // The trend points must split the metric's total exactly.
    EXPECT_EQ(trendConversations, conversations);
  }
  // Guards against the loop passing only because every period was empty.
  EXPECT_GT(roi("metrics", kDemoChatbot, "THIS_MONTH")["metrics"]["totalConversations"], 0);
}

TEST_F(Analytics, UnknownPeriodsAndMalformedRequestsAreRefused) {
  struct Case {
    std::string path;  // a body means a POST
    json body;
    bool signedIn;
    int status;
  };
  const std::vector<Case> cases = {
      {"/chatbot/analytics", {{"chatbotId", kDemoChatbot}, {"period", "yesterday"}}, true, 400},
      {"/chatbot/analytics", {{"period", "today"}}, true, 400},
      {"/chatbot/analytics", {{"chatbotId", "nope"}, {"period", "today"}}, true, 404},
      {"/chatbot/analytics", {{"chatbotId", kDemoChatbot}, {"period", "today"}}, false, 401},
      {"/roi/bot/" + kDemoChatbot + "/metrics?period=today", nullptr, true, 400},
      {"/roi/bot/" + kDemoChatbot + "/trends", nullptr, true, 400},
      {"/roi/bot/nope/trends?period=TODAY", nullptr, true, 404},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + " " + c.body.dump());
    const auto headers = c.signedIn ? bearer(token_) : httplib::Headers{};
    // A null body marks a GET, which is how the ROI cases are sent.
    const auto result = c.body.is_null() ? sandbox_.get(c.path, headers)
                                         : sandbox_.postJson(c.path, c.body, headers);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, c.status);
  }
}

}  // namespace
}  // namespace palvinor::sandbox::testing
