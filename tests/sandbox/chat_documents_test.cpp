/*
 * Tests documents uploaded into a chat conversation. processingAfter is checked directly, as a
 * function of elapsed time and an unreadable flag. The ChatDocuments fixture signs in the demo
 * owner, opens a conversation on the demo bot and uploads multipart files into it. That lets the
 * tests watch the status move with the sandbox clock, ask the bot about the text, and meet the
 * plan's type, size and conversation checks.
 */
#include <gtest/gtest.h>

#include "chatdocs/processing.hpp"
#include "knowledge/demo_knowledge.hpp"
#include "support/test_sandbox.hpp"

namespace palvinor::sandbox::testing {
namespace {

using nlohmann::json;
using std::chrono::milliseconds;

TEST(ChatDocumentProcessing, MovesThroughItsStages) {
  // Each tuple holds elapsed milliseconds, whether the file is unreadable, the expected status and
  // the progress percent. For example, at 7999 ms a readable file is still embedding at 98, and
  // one millisecond later it is completed at 100. An unreadable file follows the same stages until
  // it fails at 6000 ms with 65.
  const std::vector<std::tuple<int, bool, std::string, int>> cases = {
      {0, false, "pending", 0},       {1000, false, "pending", 2},
      {2000, false, "extracting", 5}, {5000, false, "chunking", 50},
      {7999, false, "embedding", 98}, {8000, false, "completed", 100},
      {5000, true, "chunking", 50},   {6000, true, "failed", 65},
  };
  for (const auto& [ms, unreadable, status, progress] : cases) {
    SCOPED_TRACE(ms);
    const auto state = processingAfter(milliseconds(ms), unreadable);
    EXPECT_EQ(state.status, status);
    EXPECT_EQ(state.progress, progress);
  }
}

class ChatDocuments : public ::testing::Test {
 protected:
  // The fixture signs in first, then opens one conversation on the demo bot for the test to upload
  // into; conversationId stays empty if no id comes back.
  ChatDocuments() : token(sandbox.signIn("owner@example.com").accessToken) {
    auto r = sandbox.postJson("/conversations", {{"chatbotId", kDemoChatbot}}, bearer(token));
    conversationId = jsonOf(r)["data"]["conversation"].value("id", "");
  }

  httplib::Result upload(const std::string& name, const std::string& type,
                         const std::string& content, const std::string& conversation) {
    // The file part carries its name and content type, and conversationId goes as a plain field in
    // the same form.
    httplib::MultipartFormDataItems items = {{"file", content, name, type},
                                             {"conversationId", conversation, "", ""}};
    return sandbox.client().Post("/chatbot/" + kDemoChatbot + "/chat-documents/upload",
                                 bearer(token), items);
  }

  json status(const std::string& documentId) {
    return jsonOf(
        sandbox.get("/chatbot/" + kDemoChatbot + "/chat-documents/" + documentId + "/status",
                    bearer(token)))["data"]["status"];
  }

  TestSandbox sandbox;
  std::string token;
  std::string conversationId;
};

TEST_F(ChatDocuments, UploadedTextIsProcessedOverTimeAndThenAnswersQuestions) {
  // The file name is sent with a relative path in front, and only its last part is stored.
  auto r = upload("../../notes/loyalty.txt", "text/plain",
                  "Loyalty program.\n\nMembers collect 3 stars per dollar and redeem 500 stars "
                  "for a $10 voucher.",
                  conversationId);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->status, 201) << r->body;
  const auto document = jsonOf(r)["data"]["document"];
  EXPECT_EQ(document["fileName"], "loyalty.txt");
  const auto id = document.value("id", "");

  EXPECT_EQ(status(id)["processingStatus"], "pending");
  // 4500 ms falls in the chunking stage, and the 8500 ms total reached next is past the 8000 ms
  // completion point.
  sandbox.clock().advance(milliseconds(4500));
  EXPECT_EQ(status(id)["processingStatus"], "chunking");
  sandbox.clock().advance(milliseconds(4000));
  EXPECT_EQ(status(id)["processingStatus"], "completed");
  EXPECT_EQ(status(id)["processingProgress"], 100);

  const auto limits = jsonOf(
      sandbox.get("/chatbot/" + kDemoChatbot + "/chat-documents/upload-limits/" + conversationId,
                  bearer(token)))["data"]["limits"];
  EXPECT_EQ(limits["currentFileCount"], 1);
  EXPECT_TRUE(limits["canUploadMore"]);

  auto headers = bearer(token);
  headers.emplace("X-Sandbox-Piece-Ms", "0");
  auto reply = sandbox.client().Post(
      "/chatbot/" + kDemoChatbot + "/message-stream", headers,
      json{{"message", "How many stars for a voucher?"}, {"conversationId", conversationId}}.dump(),
      "application/json");
  ASSERT_TRUE(reply);
  // The streamed reply must quote the document's fact and cite the document by a path holding its
  // id and file name.
  EXPECT_NE(reply->body.find("500 stars"), std::string::npos);
  EXPECT_NE(reply->body.find("chat-documents/" + id + "/loyalty.txt"), std::string::npos);
}

TEST_F(ChatDocuments, RefusesWhatThePlanDoesNotAllow) {
  // This is one byte over the 5 MiB maximum that tier-limits reports below.
  const std::string big(5 * 1024 * 1024 + 1, 'a');
  struct Case {
    std::string name, type, content, conversation;
    int status;
  };
  // An executable type is a 400, an oversize file a 413, and an unknown conversation id a 404.
  const std::vector<Case> cases = {
      {"tool.exe", "application/x-msdownload", "MZ", conversationId, 400},
      {"big.txt", "text/plain", big, conversationId, 413},
      {"a.txt", "text/plain", "x", "aaaaaaaaaaaaaaaaaaaaaaaa", 404},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = upload(c.name, c.type, c.content, c.conversation);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, c.status);
  }
  EXPECT_EQ(sandbox
                .get("/chatbot/" + kDemoChatbot + "/chat-documents/aaaaaaaaaaaaaaaaaaaaaaaa/status",
                     bearer(token))
                ->status,
            404);
  const auto tier = jsonOf(sandbox.get("/chatbot/" + kDemoChatbot + "/chat-documents/tier-limits",
                                       bearer(token)))["data"]["limits"];
  EXPECT_EQ(tier["maxFileSize"], 5 * 1024 * 1024);
  // None of the refused uploads counted toward the file count.
  EXPECT_EQ(tier["currentFileCount"], 0);
}

}  // namespace
}  // namespace palvinor::sandbox::testing
