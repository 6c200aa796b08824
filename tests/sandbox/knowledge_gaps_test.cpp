/*
 * Tests knowledge-gap analysis, where questions whose streamed answers cite nothing are grouped
 * into gaps over a window of days, summarised, and resolved by turning an answer into a Q&A pair.
 * The KnowledgeGaps fixture signs in an owner and has helpers that open a conversation, ask
 * through the message stream keeping only its final event, fetch an analysis and find a gap by its
 * question. Most tests use the Orbit bot, which starts empty, so every figure comes from what the
 * test asks. signInAgain renews the token after the sandbox clock has been moved far ahead.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "conversations/reply_pacing.hpp"
#include "seed/demo_chatbots.hpp"
#include "support/test_sandbox.hpp"

namespace palvinor::sandbox::testing {
namespace {

using nlohmann::json;
using std::chrono::hours;
using std::chrono::milliseconds;

// Orbit Onboarding starts with no knowledge and no conversations, so every figure of its
// analysis comes from what a test asks.
const std::string kOrbit = kOrbitOnboardingChatbotId;

class KnowledgeGaps : public ::testing::Test {
 protected:
  KnowledgeGaps() : token(sandbox.signIn("owner@example.com").accessToken) {}

  std::string newConversation(const std::string& chatbotId) {
    auto r = sandbox.postJson("/conversations", {{"chatbotId", chatbotId}}, bearer(token));
    EXPECT_TRUE(r && r->status == 201) << (r ? r->body : "no answer");
    return jsonOf(r)["data"]["conversation"].value("id", "");
  }

  // Asks in the chat workspace and answers the final event (citations, messageId).
  json ask(const std::string& chatbotId, const std::string& conversationId,
           const std::string& message) {
    auto headers = bearer(token);
    // A per-piece delay of 0 keeps each ask from waiting on stream pacing.
    headers.emplace(kPieceHeader, "0");
    auto r = sandbox.client().Post(
        "/chatbot/" + chatbotId + "/message-stream", headers,
        json{{"message", message}, {"conversationId", conversationId}}.dump(), "application/json");
    EXPECT_TRUE(r && r->status == 200) << (r ? r->body : "no answer");
    json last;
    // Each line is one JSON event, and the last non-empty one holds citations and messageId.
    // Parsing here throws on a malformed line, which fails the test.
    std::istringstream lines(r ? r->body : "");
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty()) last = json::parse(line);
    }
    return last;
  }

  json analysis(const std::string& chatbotId, int days) {
    auto r = sandbox.get("/knowledge-gap/" + chatbotId + "/analyze?days=" + std::to_string(days),
                         bearer(token));
    EXPECT_TRUE(r && r->status == 200) << (r ? r->body : "no answer");
    return jsonOf(r)["data"];
  }

  // Returns a null json when no gap has that exact question, so callers check is_object before
  // relying on it.
  static json gapAsking(const json& analysis, const std::string& question) {
    for (const auto& gap : analysis["gaps"]) {
      if (gap.value("question", "") == question) return gap;
    }
    return nullptr;
  }

  httplib::Result post(const std::string& path, const json& body) {
    return sandbox.postJson(path, body, bearer(token));
  }

  // After moving the clock past the access token's lifetime.
  void signInAgain() { token = sandbox.signIn("owner@example.com").accessToken; }

  TestSandbox sandbox;
  std::string token;
};

TEST_F(KnowledgeGaps, GroupsTheQuestionsWhoseAnswersCitedNothing) {
  // With no conversations, the bot has no gaps or topics, zero counts and a health score of 100.
  const auto empty = analysis(kOrbit, 30);
  EXPECT_EQ(empty["gaps"], json::array());
  EXPECT_EQ(empty["topicCoverage"], json::array());
  EXPECT_EQ(empty["summary"], json({{"overallHealthScore", 100.0},
                                    {"totalConversations", 0},
                                    {"negativeResponseCount", 0},
                                    {"totalMessages", 0}}));

  // The Q&A pair makes the password question cited, so it must not become a gap.
  ASSERT_EQ(post("/qna", {{"chatbotId", kOrbit},
                          {"question", "How do I reset my password?"},
                          {"answer", "Use the Forgot password link on the sign-in page."}})
                ->status,
            201);
  const auto conversation = newConversation(kOrbit);
  EXPECT_FALSE(ask(kOrbit, conversation, "How do I reset my password?")["citations"].empty());
  ask(kOrbit, conversation, "Can I pay with cryptocurrency?");
  // The same question in other case and with outer spaces, asked to test grouping.
  ask(kOrbit, conversation, "  can I pay with CRYPTOCURRENCY ");

  const auto result = analysis(kOrbit, 7);
  ASSERT_EQ(result["gaps"].size(), 1u) << result.dump(2);
  const auto& gap = result["gaps"][0];
  // One question in other case and spacing; the newest wording and message stand for it.
  EXPECT_EQ(gap["question"], "can I pay with CRYPTOCURRENCY");
  // The two crypto questions count as two occurrences of one gap.
  EXPECT_EQ(gap["occurrences"], 2);
  EXPECT_EQ(gap["feedbackScore"], 0.0);
  EXPECT_EQ(gap["isResolved"], false);
  EXPECT_EQ(gap["detectionReason"], "No knowledge matched the question");
  EXPECT_EQ(gap["suggestedCategory"], "Payments & pricing");
  const auto transcript =
      jsonOf(sandbox.get("/conversations/" + conversation, bearer(token)))["data"]["messages"];
  // Each ask adds a question and an answer, so indexes 0, 2 and 4 are the password, first crypto
  // and second crypto questions; index 4 is the newest asking.
  EXPECT_EQ(gap["messageId"], transcript[4]["id"]);

  EXPECT_EQ(result["summary"]["totalConversations"], 1);
  // Three questions and three answers make six messages.
  EXPECT_EQ(result["summary"]["totalMessages"], 6);
  // Both crypto answers cited nothing.
  EXPECT_EQ(result["summary"]["negativeResponseCount"], 2);
  // The expected 100/3 matches one cited answer out of three, as a percentage.
  EXPECT_NEAR(result["summary"]["overallHealthScore"].get<double>(), 100.0 / 3, 1e-9);
  // Payments has only uncited questions (0%), while Account & support has only the cited one
  // (100%).
  EXPECT_EQ(result["topicCoverage"],
            json::parse(R"([{"topic":"Payments & pricing","coveragePercent":0.0},
                            {"topic":"Account & support","coveragePercent":100.0}])"));
}

TEST_F(KnowledgeGaps, APeriodReachesBackExactlyItsDays) {
  ask(kOrbit, newConversation(kOrbit), "Is there a student discount?");
  // Exactly seven days later the question is still inside a 7-day window, so the boundary is
  // inclusive; a week also outlives the access token.
  sandbox.clock().advance(hours(24 * 7));
  signInAgain();
  EXPECT_EQ(analysis(kOrbit, 7)["gaps"].size(), 1u) << "asked exactly seven days ago";

  // One more millisecond puts the question outside 7 days, though a 30-day window still holds it.
  sandbox.clock().advance(milliseconds(1));
  const auto week = analysis(kOrbit, 7);
  EXPECT_EQ(week["gaps"], json::array());
  EXPECT_EQ(week["summary"]["totalMessages"], 0);
  EXPECT_EQ(analysis(kOrbit, 30)["gaps"].size(), 1u);
}

TEST_F(KnowledgeGaps, AnAnswerBecomesAQnaPairThatResolvesTheGapAndIsCitedAtOnce) {
  const std::string question = "Can I bring my dog to the office?";
  ask(kOrbit, newConversation(kOrbit), question);
  const auto gap = gapAsking(analysis(kOrbit, 30), question);
  ASSERT_TRUE(gap.is_object());

  // Nothing in the knowledge yet: a polite draft with the question's topic.
  const auto suggestion =
      jsonOf(post("/knowledge-gap/" + kOrbit + "/suggest-answer", {{"question", question}}));
  EXPECT_EQ(suggestion["data"]["fromKnowledge"], false);
  EXPECT_FALSE(suggestion["data"].value("answer", "").empty());
  EXPECT_TRUE(suggestion["data"]["category"].is_string());

  // The gap's messageId ties the new pair to the gap, and the answer's outer spaces are trimmed on
  // save.
  auto saved = post("/knowledge-gap/" + kOrbit + "/create-qna",
                    {{"question", question},
                     {"answer", "  Dogs are welcome on Fridays.  "},
                     {"category", "Office"},
                     {"messageId", gap["messageId"]}});
  ASSERT_EQ(saved->status, 201) << saved->body;
  EXPECT_EQ(jsonOf(saved)["data"]["qna"]["answer"], "Dogs are welcome on Fridays.");

  const auto after = analysis(kOrbit, 30);
  EXPECT_EQ(gapAsking(after, question)["isResolved"], true);
  const auto pairs = jsonOf(sandbox.get("/qna?chatbotId=" + kOrbit, bearer(token)));
  EXPECT_EQ(pairs["data"]["docs"][0]["question"], question);

  // Lower case and no question mark still match the new pair, which is cited by its question.
  const auto reply = ask(kOrbit, newConversation(kOrbit), "can i bring my dog to the office");
  ASSERT_FALSE(reply["citations"].empty()) << reply.dump();
  EXPECT_EQ(reply["citations"][0]["source"], "Q&A: " + question);
  // The cited answer adds no occurrence to the resolved gap.
  EXPECT_EQ(gapAsking(analysis(kOrbit, 30), question)["occurrences"], 1);

  // Now the knowledge has it, so a suggestion quotes it.
  const auto quoted =
      jsonOf(post("/knowledge-gap/" + kOrbit + "/suggest-answer", {{"question", question}}));
  // Once the pair exists, the suggestion quotes its answer word for word.
  EXPECT_EQ(quoted["data"]["fromKnowledge"], true);
  EXPECT_EQ(quoted["data"]["answer"], "Dogs are welcome on Fridays.");
}

TEST_F(KnowledgeGaps, RefusesBadInputBeforeChangingAnything) {
  // A message of another bot's conversation.
  const auto acmeConversation = newConversation(kDemoChatbot);
  ask(kDemoChatbot, acmeConversation, "Hello there");
  const auto acmeMessage = jsonOf(sandbox.get("/conversations/" + acmeConversation,
                                              bearer(token)))["data"]["messages"][0]["id"];

  struct Case {
    std::string method;
    std::string path;
    json body;
    int status;
    std::string message;
  };
  const std::string gaps = "/knowledge-gap/" + kOrbit;
  // days must be a whole number from 1 to 365, so 0, 366, 7x and empty are all refused, and an
  // unknown bot id gets 404. Each length case is one over its limit: question 1000, answer 10000,
  // category 60.
  const std::vector<Case> cases = {
      {"GET", gaps + "/analyze?days=0", nullptr, 400, "days must be an integer between 1 and 365"},
      {"GET", gaps + "/analyze?days=366", nullptr, 400,
       "days must be an integer between 1 and 365"},
      {"GET", gaps + "/analyze?days=7x", nullptr, 400, "days must be an integer between 1 and 365"},
      {"GET", gaps + "/analyze?days=", nullptr, 400, "days must be an integer between 1 and 365"},
      {"GET", "/knowledge-gap/0123456789abcdef01234567/analyze?days=7", nullptr, 404,
       "Chatbot not found"},
      {"POST", gaps + "/suggest-answer", json::object(), 400, "question must be a string"},
      {"POST",
       gaps + "/suggest-answer",
       {{"question", std::string(1001, 'q')}},
       400,
       "question must be between 1 and 1000 characters"},
      {"POST",
       gaps + "/create-qna",
       {{"question", "Dogs?"}, {"answer", std::string(10001, 'a')}},
       400,
       "answer must be between 1 and 10000 characters"},
      {"POST",
       gaps + "/create-qna",
       {{"question", "Dogs?"}, {"answer", "Yes"}, {"category", std::string(61, 'c')}},
       400,
       "category must be between 0 and 60 characters"},
      {"POST",
       gaps + "/create-qna",
       {{"question", "Dogs?"}, {"answer", "Yes"}, {"messageId", acmeMessage}},
       404,
       "Message not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method + " " + c.path + " " + c.body.dump());
    auto r = c.method == "GET" ? sandbox.get(c.path, bearer(token)) : post(c.path, c.body);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, c.status) << r->body;
    EXPECT_NE(r->body.find(c.message), std::string::npos) << r->body;
  }
  // No refused request created a Q&A pair.
  EXPECT_EQ(jsonOf(sandbox.get("/qna?chatbotId=" + kOrbit, bearer(token)))["data"]["docs"],
            json::array());
}

TEST_F(KnowledgeGaps, TheDemoBotHasOpenGapsOfEverySeverityInEachPeriod) {
  // HIGH needs five or more occurrences or a feedback score of -2 or less, MED two or more,
  // otherwise LOW; three occurrences with score 0 is MED.
  const auto severity = [](const json& gap) {
    const int occurrences = gap.value("occurrences", 0);
    if (occurrences >= 5 || gap.value("feedbackScore", 0.0) <= -2) return "HIGH";
    return occurrences >= 2 ? "MED" : "LOW";
  };
  for (const int days : {7, 30, 90}) {
    SCOPED_TRACE(days);
    std::set<std::string> severities;
    const auto result = analysis(kDemoChatbot, days);
    for (const auto& gap : result["gaps"]) severities.insert(severity(gap));
    EXPECT_EQ(severities, (std::set<std::string>{"HIGH", "MED", "LOW"}));
  }
  // The 90-day window holds more gaps than the 7-day one.
  EXPECT_GT(analysis(kDemoChatbot, 90)["gaps"].size(), analysis(kDemoChatbot, 7)["gaps"].size());
}

}  // namespace
}  // namespace palvinor::sandbox::testing
