/*
 * Runs chatbot conversations end to end against a TestSandbox. The fixture signs in one owner,
 * creates conversations on the demo chatbot and posts questions to the message-stream route, then
 * reads the reply as JSON events, one per line. The tests check the streamed pieces and the final
 * citations, the stored transcript, and the header knobs that inject an error event or cut the
 * connection. They also cover refusals before streaming, isolation from other accounts,
 * conversation management, a crawl driven by the sandbox clock, and knowledge lists with expiring
 * citation links.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "conversations/reply_pacing.hpp"
#include "knowledge/demo_knowledge.hpp"
#include "support/test_sandbox.hpp"

namespace palvinor::sandbox::testing {
namespace {

using nlohmann::json;

// When transportOk is false no HTTP response arrived, and status and events keep their defaults.
struct StreamResult {
  bool transportOk = false;
  int status = 0;
  std::vector<json> events;
};

class Conversations : public ::testing::Test {
 protected:
  // The token initialiser uses sandbox, which is safe only because sandbox is declared before
  // token and so is constructed first; swapping the two members would use an unconstructed
  // sandbox.
  Conversations() : token(sandbox.signIn("owner@example.com").accessToken) {}

  std::string newConversation() {
    auto r = sandbox.postJson("/conversations", {{"chatbotId", kDemoChatbot}}, bearer(token));
    EXPECT_TRUE(r && r->status == 201) << (r ? r->body : "no answer");
    // Gives an empty id when the answer lacks one, after the EXPECT above has already marked the
    // failure.
    return jsonOf(r)["data"]["conversation"].value("id", "");
  }

  StreamResult ask(const std::string& conversationId, const std::string& message,
                   httplib::Headers extra = {}) {
    auto headers = bearer(token);
    headers.emplace(kPieceHeader, "0");
    // Headers is a multimap, so an extra header with an existing name adds a second value instead
    // of replacing the first.
    for (auto& h : extra) headers.insert(h);
    StreamResult result;
    std::string body;
    auto client = sandbox.client();
    auto r = client.Post("/chatbot/" + kDemoChatbot + "/message-stream", headers,
                         json{{"message", message}, {"conversationId", conversationId}}.dump(),
                         "application/json");
    result.transportOk = static_cast<bool>(r);
    if (!r) return result;
    result.status = r->status;
    std::istringstream lines(r->body);
    // Blank lines are skipped; any other line must be one complete JSON value, or json::parse
    // throws and the test fails.
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty()) result.events.push_back(json::parse(line));
    }
    return result;
  }

  TestSandbox sandbox;
  std::string token;
};

TEST_F(Conversations, AReplyStreamsPiecesAndEndsWithItsCitations) {
  const auto id = newConversation();
  const auto result = ask(id, "How long do refunds take?");
  ASSERT_EQ(result.status, 200);
  ASSERT_GE(result.events.size(), 3u);

  std::string answer;
  // Events without content add nothing, so answer is the concatenation of every streamed piece.
  for (const auto& e : result.events) answer += e.value("content", "");
  const auto& last = result.events.back();
  EXPECT_TRUE(last.value("isComplete", false));
  ASSERT_TRUE(last["citations"].is_array());
  ASSERT_FALSE(last["citations"].empty());
  const auto& citation = last["citations"][0];
  EXPECT_TRUE(citation["source"].get<std::string>().starts_with("s3://"));
  EXPECT_EQ(citation["pageStart"], 3);
  // The answer text refers to its first citation by the marker [1].
  EXPECT_NE(answer.find("[1]"), std::string::npos);

  // The transcript now holds the question and the stored answer with its citations.
  const auto detail = jsonOf(sandbox.get("/conversations/" + id, bearer(token)))["data"];
  // Exactly two messages: the question, then the answer that was stored.
  ASSERT_EQ(detail["messages"].size(), 2u);
  EXPECT_TRUE(detail["messages"][0]["isFromUser"]);
  // The stored answer, its id and its citations must equal what the stream delivered, piece for
  // piece.
  EXPECT_EQ(detail["messages"][1]["content"], answer);
  EXPECT_EQ(detail["messages"][1]["id"], last["messageId"]);
  EXPECT_EQ(detail["messages"][1]["citations"], last["citations"]);
}

TEST_F(Conversations, KnobsSendAnErrorEventOrDropTheConnection) {
  const auto id = newConversation();
  const auto failed = ask(id, "How long do refunds take?",
                          {{kErrorEventHeader, "The model is busy. Try again in a minute."}});
  ASSERT_EQ(failed.status, 200);
  ASSERT_EQ(failed.events.size(), 3u);  // trace, one piece, the error
  EXPECT_EQ(failed.events.back()["errorDetails"]["messageEndUser"],
            "The model is busy. Try again in a minute.");

  const auto dropped = ask(id, "How long do refunds take?", {{kFailAfterHeader, "2"}});
  // Passes unless the stream arrived whole and completed; a transport failure, another status, no
  // events or an unfinished last event all count as dropped.
  EXPECT_FALSE(dropped.transportOk && dropped.status == 200 && !dropped.events.empty() &&
               dropped.events.back().value("isComplete", false));

  // Neither stored an answer; both questions are kept.
  const auto detail = jsonOf(sandbox.get("/conversations/" + id, bearer(token)))["data"];
  // Two messages, both questions, so index 1 is the second question and not a stored answer.
  ASSERT_EQ(detail["messages"].size(), 2u);
  EXPECT_TRUE(detail["messages"][1]["isFromUser"]);
}

TEST_F(Conversations, RefusalsComeBeforeTheStreamStarts) {
  const auto id = newConversation();
  struct Case {
    std::string path;
    json body;
    httplib::Headers headers;
    int status;
  };
  // Covers a missing token, a whitespace-only message, a missing conversationId, an unknown
  // conversation, another account's chatbot and a nonexistent chatbot, in that order.
  const std::vector<Case> cases = {
      {"/chatbot/" + kDemoChatbot + "/message-stream",
       {{"message", "hi"}, {"conversationId", id}},
       {},
       401},
      {"/chatbot/" + kDemoChatbot + "/message-stream",
       {{"message", "  "}, {"conversationId", id}},
       bearer(token),
       400},
      {"/chatbot/" + kDemoChatbot + "/message-stream", {{"message", "hi"}}, bearer(token), 400},
      {"/chatbot/" + kDemoChatbot + "/message-stream",
       {{"message", "hi"}, {"conversationId", "aaaaaaaaaaaaaaaaaaaaaaaa"}},
       bearer(token),
       404},
      {"/chatbot/" + std::string(kNimbusSalesChatbotId) + "/message-stream",
       {{"message", "hi"}, {"conversationId", id}},
       bearer(token),
       404},
      {"/chatbot/not-a-bot/message-stream",
       {{"message", "hi"}, {"conversationId", id}},
       bearer(token),
       404},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + " " + c.body.dump());
    auto r = sandbox.postJson(c.path, c.body, c.headers);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, c.status);
    // Each refusal is a plain JSON error with a message, not an event stream.
    EXPECT_TRUE(jsonOf(r).contains("message"));
  }
}

TEST_F(Conversations, OtherAccountsCannotReachTheChatbotOrItsConversations) {
  const auto id = newConversation();
  const auto stranger = sandbox.signIn("stranger@example.net").accessToken;
  const std::vector<std::string> paths = {
      "/conversations?chatbotId=" + kDemoChatbot,
      "/conversations/" + id,
      "/crawl/documents?chatbotId=" + kDemoChatbot,
      "/chatbot/" + kDemoChatbot + "/chat-documents/tier-limits",
  };
  for (const auto& path : paths) {
    SCOPED_TRACE(path);
    // The stranger gets 404, the same answer as for a resource that does not exist.
    EXPECT_EQ(sandbox.get(path, bearer(stranger))->status, 404);
  }
  auto reply = sandbox.postJson("/chatbot/" + kDemoChatbot + "/message-stream",
                                {{"message", "hi"}, {"conversationId", id}}, bearer(stranger));
  EXPECT_EQ(reply->status, 404);
}

TEST_F(Conversations, PinShareFolderAndDelete) {
  const auto id = newConversation();
  auto client = sandbox.client();
  auto pin = client.Patch("/conversations/" + id + "/pin", bearer(token), "{}", "application/json");
  ASSERT_TRUE(pin);
  EXPECT_TRUE(jsonOf(pin)["data"]["isPinned"]);

  auto share =
      client.Post("/conversations/" + id + "/share", bearer(token), "", "application/json");
  const auto shareUrl = jsonOf(share)["data"].value("shareUrl", "");
  EXPECT_NE(shareUrl.find("/shared/conversations/"), std::string::npos);

  auto folder = sandbox.postJson("/conversation-folders",
                                 {{"chatbotId", kDemoChatbot}, {"name", " VIP "}}, bearer(token));
  ASSERT_EQ(folder->status, 201);
  const auto folderId = jsonOf(folder)["data"].value("id", "");
  EXPECT_EQ(jsonOf(folder)["data"]["name"], "VIP");
  ASSERT_EQ(sandbox
                .postJson("/conversation-folders/move-conversation",
                          {{"conversationId", id}, {"folderId", folderId}}, bearer(token))
                ->status,
            200);

  const auto list = jsonOf(
      sandbox.get("/conversations?chatbotId=" + kDemoChatbot + "&limit=30", bearer(token)))["data"];
  const auto& docs = list["docs"];
  const auto row =
      std::find_if(docs.begin(), docs.end(), [&](const json& d) { return d["id"] == id; });
  ASSERT_NE(row, docs.end());
  EXPECT_TRUE((*row)["isPinned"]);
  EXPECT_TRUE((*row)["isShared"]);
  EXPECT_EQ((*row)["folderId"], folderId);
  // The seeded conversations are there too, newest first.
  EXPECT_GE(list["pagination"]["totalDocs"].get<int>(), 5);

  // Deletes by explicit ids, with isSelectAll false and nothing excluded, so exactly one
  // conversation goes.
  auto removed = client.Delete("/conversations", bearer(token),
                               json{{"chatbotId", kDemoChatbot},
                                    {"conversationIds", {id}},
                                    {"excludeIds", json::array()},
                                    {"isSelectAll", false}}
                                   .dump(),
                               "application/json");
  EXPECT_EQ(jsonOf(removed)["data"]["deletedCount"], 1);
  EXPECT_EQ(sandbox.get("/conversations/" + id, bearer(token))->status, 404);
}

TEST_F(Conversations, ACrawlOfTheSandboxesOwnSiteIsCitedOnceItsPagesAreFound) {
  // The crawl targets pages served by this same sandbox on its own port.
  const auto site = "http://127.0.0.1:" + std::to_string(sandbox.port()) + "/demo-site/";
  const auto started = sandbox.postJson(
      "/crawl/jobs", {{"chatbotId", kDemoChatbot}, {"url", site}, {"maxDepth", -1}}, bearer(token));
  ASSERT_TRUE(started && started->status == 201) << (started ? started->body : "no answer");
  const auto question = "How much does next-day delivery of Northwind headphones cost?";
  // Asks in a fresh conversation each time, so the second answer cannot lean on the first.
  const auto shippingCited = [&] {
    const auto done = ask(newConversation(), question).events.back();
    for (const auto& citation : done.value("citations", json::array())) {
      if (citation.value("pageTitle", "") == "Shipping") return true;
    }
    return false;
  };
  // The crawl has not advanced before the sandbox clock moves, so the Shipping page is not cited
  // yet.
  EXPECT_FALSE(shippingCited());
  // Eight simulated seconds let the crawl finish; the first listed job then shows COMPLETED with 6
  // URLs crawled.
  sandbox.clock().advance(std::chrono::seconds(8));
  EXPECT_TRUE(shippingCited());
  const auto jobs = jsonOf(sandbox.get("/crawl/jobs?chatbotId=" + kDemoChatbot, bearer(token)));
  EXPECT_EQ(jobs["data"]["docs"][0].value("status", ""), "COMPLETED");
  EXPECT_EQ(jobs["data"]["docs"][0].value("urlsCrawled", 0), 6);
}

TEST_F(Conversations, KnowledgeListsAndCitationDownloads) {
  const std::vector<std::pair<std::string, int>> lists = {
      {"/crawl/documents", 45}, {"/crawl/jobs", 1}, {"/qna", 2}, {"/text-training", 1}};
  for (const auto& [path, count] : lists) {
    SCOPED_TRACE(path);
    const auto answer = jsonOf(sandbox.get(
        path + "?chatbotId=" + kDemoChatbot + "&page=1&limit=50&sortBy=createdAt&sortOrder=desc",
        bearer(token)));
    EXPECT_EQ(answer["data"]["pagination"]["totalDocs"], count);
  }

  const auto uri = "s3://palvinor-demo-documents/" + kDemoChatbot + "/Return-Policy.pdf";
  const auto link = jsonOf(sandbox.get("/chatbot/citation/download?chatbotId=" + kDemoChatbot +
                                           "&s3Uri=" + httplib::detail::encode_query_param(uri),
                                       bearer(token)));
  const std::string url = link["data"].value("downloadUrl", "");
  // Keeps only the path so the sandbox client can fetch it; if the link lacks that path, find
  // returns npos and substr throws, failing the test.
  const auto path = url.substr(url.find("/chatbot/citation/file/"));
  auto document = sandbox.get(path);  // no token: the link itself is the credential
  ASSERT_TRUE(document);
  EXPECT_EQ(document->status, 200);
  EXPECT_NE(document->body.find("5 to 7 business days"), std::string::npos);

  // The same document URI asked for under another account's chatbot is refused with 404.
  EXPECT_EQ(sandbox
                .get("/chatbot/citation/download?chatbotId=" + std::string(kNimbusSalesChatbotId) +
                         "&s3Uri=" + httplib::detail::encode_query_param(uri),
                     bearer(token))
                ->status,
            404);
  // The link no longer works 11 simulated minutes later.
  sandbox.clock().advance(std::chrono::minutes(11));
  EXPECT_EQ(sandbox.get(path)->status, 404);
}

}  // namespace
}  // namespace palvinor::sandbox::testing
