/*
 * Tests conversation history through the sandbox's demo conversations: searching and date
 * filtering, CSV export of chosen transcripts, a translation job that finishes once the clock
 * moves on, and emailing transcripts with a fallback to the owner. The fixture signs in the owner
 * before each test. conversationWith finds a conversation's id by searching its messages, so the
 * other tests can act on a known conversation.
 */
#include <gtest/gtest.h>

#include "history/translation_store.hpp"
#include "seed/demo_chatbots.hpp"
#include "support/test_sandbox.hpp"

namespace palvinor::sandbox::testing {
namespace {

using nlohmann::json;

class History : public ::testing::Test {
 protected:
  void SetUp() override { token_ = sandbox_.signIn("owner@example.com").accessToken; }

  json getJson(const std::string& path) { return jsonOf(sandbox_.get(path, bearer(token_))); }

  // The id of the bot's conversation whose first message contains `text`.
  std::string conversationWith(const std::string& text) {
    // The search text goes into the query unescaped, so callers pass plain words. Exactly one
    // match is expected.
    const auto page =
        getJson("/conversations?chatbotId=" + kDemoChatbot + "&limit=50&search=" + text);
    EXPECT_EQ(page["data"]["docs"].size(), 1u) << text;
    return page["data"]["docs"][0].value("id", "");
  }

  TestSandbox sandbox_;
  std::string token_;
};

TEST_F(History, SearchesMessagesAndFiltersByStartTime) {
  // The total from a 50-row page is the baseline the date filter must shrink; the demo data holds
  // at least eight conversations.
  const auto all = getJson("/conversations?chatbotId=" + kDemoChatbot + "&limit=50")["data"];
  const auto total = all["pagination"]["totalDocs"].get<int>();
  EXPECT_GE(total, 8);
  // List rows carry only the first message, and the model that answered.
  EXPECT_EQ(all["docs"][0]["messages"].size(), 1u);
  EXPECT_TRUE(all["docs"][0]["chatbot"]["aiModel"].contains("name"));

  // The upper-case search finds the French conversation, so search ignores case.
  EXPECT_EQ(getJson("/conversations?chatbotId=" + kDemoChatbot + "&search=BELGIQUE")["data"]["docs"]
                .size(),
            1u);
  // The clock stands at 2026-01-01T00:00Z; the French chat began 20 hours before.
  const auto lastDay = getJson("/conversations?chatbotId=" + kDemoChatbot +
                               "&limit=50&startDate=2025-12-31T00:00:00.000Z");
  // The ISO strings share one fixed format, so comparing them as strings orders them by time.
  for (const auto& row : lastDay["data"]["docs"]) {
    EXPECT_GE(row["createdAt"].get<std::string>(), "2025-12-31T00:00:00.000Z");
  }
  EXPECT_LT(lastDay["data"]["pagination"]["totalDocs"].get<int>(), total);
  // An unparsable endDate is refused with a message array.
  EXPECT_EQ(getJson("/conversations?chatbotId=" + kDemoChatbot + "&endDate=later")["message"],
            json::array({"endDate must be a valid ISO 8601 date string"}));
}

TEST_F(History, ExportsTheChosenTranscriptsAsCsv) {
  const auto id = conversationWith("Belgique");
  // isSelectAll=false with exportIds limits the export to the one conversation named.
  auto result = sandbox_.get("/conversations?chatbotId=" + kDemoChatbot +
                                 "&page=1&limit=500&sortBy=createdAt&sortOrder=desc&fileType=csv"
                                 "&isSelectAll=false&search=&isDownload=true&exportIds=" +
                                 id,
                             bearer(token_));
  ASSERT_TRUE(result);
  ASSERT_EQ(result->status, 200);
  EXPECT_EQ(result->get_header_value("Content-Type"), "text/csv; charset=utf-8");
  const std::string header =
      "Conversation ID,Started At,Country,Language,Sender,Message,Translation,Sent At\r\n";
  // Rows end in CRLF. Three newlines mean the header plus two message rows.
  ASSERT_EQ(result->body.substr(0, header.size()), header);
  // Two messages; the one holding a comma is quoted.
  EXPECT_NE(result->body.find(",Visitor,\"Bonjour, livrez-vous en Belgique ?\",,"),
            std::string::npos)
      << result->body;
  EXPECT_EQ(std::count(result->body.begin(), result->body.end(), '\n'), 3);
}

// Starting a translation sets TRANSLATING on both the status route and the conversation, and takes
// tokens from the allowance at once. Four seconds later it reads TRANSLATED.
TEST_F(History, TranslationTurnsFromTranslatingToTranslatedAfterAShortDelay) {
  const auto id = conversationWith("Kopfh");
  const auto before = getJson("/translation/can-translate")["data"];
  EXPECT_EQ(before["canTranslate"], true);

  auto started = sandbox_.postJson("/translation/translate",
                                   {{"conversationIds", {id}},
                                    {"chatbotId", kDemoChatbot},
                                    {"language", "English"},
                                    {"isSelectAll", false},
                                    {"excludeIds", json::array()}},
                                   bearer(token_));
  ASSERT_TRUE(started);
  ASSERT_EQ(started->status, 200) << started->body;
  const std::string statusPath = "/translation/status/" + id;
  EXPECT_EQ(getJson(statusPath)["data"]["status"]["translationStatus"], "TRANSLATING");
  EXPECT_EQ(getJson("/conversations/" + id)["data"]["translationStatus"], "TRANSLATING");
  EXPECT_LT(getJson("/translation/can-translate")["data"]["remainingTokens"].get<int>(),
            before["remainingTokens"].get<int>());

  sandbox_.clock().advance(std::chrono::seconds(4));
  EXPECT_EQ(getJson(statusPath)["data"]["status"]["translationStatus"], "TRANSLATED");
  const auto detail = getJson("/conversations/" + id)["data"];
  EXPECT_EQ(detail["translationLanguage"], "English");
  const auto& first = detail["messages"][0];
  // The translated message keeps its original text in metadata.originalContent, while its content
  // becomes machineTranslate's output.
  EXPECT_EQ(first["metadata"]["originalContent"], "Gibt es eine Garantie auf Kopfhörer?");
  EXPECT_EQ(first["content"], machineTranslate("Gibt es eine Garantie auf Kopfhörer?", "English"));

  auto unknownLanguage = sandbox_.postJson(
      "/translation/translate",
      {{"conversationIds", {id}}, {"chatbotId", kDemoChatbot}, {"language", "Klingon"}},
      bearer(token_));
  ASSERT_TRUE(unknownLanguage);
  // A language the sandbox does not know is refused with 400.
  EXPECT_EQ(unknownLanguage->status, 400);
}

TEST_F(History, EmailsTranscriptsToTheChatLogRecipients) {
  const auto id = conversationWith("Belgique");
  auto one = jsonOf(
      sandbox_.postJson("/conversations/send-to-emails", {{"conversationId", id}}, bearer(token_)));
  // With no chat-log recipient stored, the transcript goes to the owner and the answer says so.
  EXPECT_EQ(one["data"]["usedFallbackToOwner"], true);
  sandbox_.postJson(
      "/email-storage/bulk",
      {{"emails", {"logs@example.com"}}, {"type", "CHATLOG"}, {"chatbotId", kDemoChatbot}},
      bearer(token_));
  // After a CHATLOG recipient is stored, the list route with isSentToEmail sends to that recipient
  // instead of falling back.
  auto several = getJson("/conversations?chatbotId=" + kDemoChatbot +
                         "&isSentToEmail=true&isSelectAll=false&exportIds=" + id);
  EXPECT_EQ(several["data"]["usedFallbackToOwner"], false);
  const auto mails = getJson("/sandbox/outbox")["data"]["mails"];
  ASSERT_EQ(mails.size(), 2u);
  // mails[0] is the later send, so the outbox lists the newest mail first.
  EXPECT_EQ(mails[0]["recipients"], json::array({"logs@example.com"}));
  EXPECT_EQ(mails[0]["type"], "CHATLOG");
}

}  // namespace
}  // namespace palvinor::sandbox::testing
