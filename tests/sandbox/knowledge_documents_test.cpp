/*
 * Exercises knowledge documents: training states over time, text extraction by content type, when
 * a trained document is cited, and the HTTP routes for upload, listing, deletion, download and
 * crawl jobs. The pure functions trainingStatusAfter and extractText are checked against tables.
 * TrainedDocument wires a Database, ManualClock, KnowledgeStore and DocumentLibrary directly, so
 * composeReply sees a document only after the clock passes kTrainingTime. The KnowledgeDocuments
 * fixture signs in an owner and wraps upload, listing and name extraction for the route tests,
 * which move training forward by advancing the sandbox clock.
 */
#include <gtest/gtest.h>

#include "conversations/reply_composer.hpp"
#include "db/database.hpp"
#include "knowledge/document_library.hpp"
#include "knowledge/knowledge_store.hpp"
#include "knowledge/simple_pdf.hpp"
#include "knowledge/training_pipeline.hpp"
#include "seed/demo_chatbots.hpp"
#include "support/test_sandbox.hpp"

namespace palvinor::sandbox::testing {
namespace {

using nlohmann::json;
using std::chrono::milliseconds;

TEST(TrainingPipeline, MovesThroughItsStatesOverTime) {
  // Elapsed ms, outcome and expected status. 0 ms is PENDING and 1500 is QUEUED. Up to 5999 the
  // status is PROCESSING whatever the outcome, and from 6000 the outcome picks COMPLETED or
  // FAILED, while kNotTrained stays NOT_TRAINED at any time.
  const std::vector<std::tuple<int, TrainingOutcome, std::string>> cases = {
      {0, TrainingOutcome::kTrained, "PENDING"},
      {1500, TrainingOutcome::kTrained, "QUEUED"},
      {3000, TrainingOutcome::kFailed, "PROCESSING"},
      {5999, TrainingOutcome::kTrained, "PROCESSING"},
      {6000, TrainingOutcome::kTrained, "COMPLETED"},
      {6000, TrainingOutcome::kFailed, "FAILED"},
      {0, TrainingOutcome::kNotTrained, "NOT_TRAINED"},
      {60000, TrainingOutcome::kNotTrained, "NOT_TRAINED"},
  };
  for (const auto& [ms, outcome, status] : cases) {
    SCOPED_TRACE(ms);
    EXPECT_EQ(trainingStatusAfter(milliseconds(ms), outcome), status);
  }
}

TEST(TextExtraction, ReadsTextFormatsAndRefusesWhatIsNotText) {
  // Markdown keeps its lines but collapses runs of spaces. HTML drops the title and script,
  // decodes &amp; and separates paragraphs with a blank line. Binary, undecodable or empty text is
  // kUnreadable, where the explicit length 10 keeps the NUL inside the PK bytes. A simplePdf is
  // read one line per text, while damaged or fake PDF bytes are unreadable, and the
  // word-processing type gives kNotExtracted with empty text.
  const std::vector<std::tuple<std::string, std::string, ExtractionOutcome, std::string>> cases = {
      {"text/markdown", "# Hours\n\nOpen   daily.", ExtractionOutcome::kText,
       "# Hours\n\nOpen daily."},
      {"text/html",
       "<html><head><title>x</title></head><script>alert(1)</script><p>Tea &amp; cake</p>"
       "<p>Daily</p></html>",
       ExtractionOutcome::kText, "Tea & cake\n\nDaily"},
      {"text/plain", std::string("PK\0\3binary", 10), ExtractionOutcome::kUnreadable, ""},
      {"text/plain", "\xff\xfe garbage", ExtractionOutcome::kUnreadable, ""},
      {"text/csv", "", ExtractionOutcome::kUnreadable, ""},
      {"application/pdf", simplePdf({"Returns (within 30 days)", "Refunds take 5 days."}),
       ExtractionOutcome::kText, "Returns (within 30 days)\nRefunds take 5 days."},
      {"application/pdf", "%PDF-1.7 damaged", ExtractionOutcome::kUnreadable, ""},
      {"application/pdf", "<html>not a pdf</html>", ExtractionOutcome::kUnreadable, ""},
      {"application/vnd.openxmlformats-officedocument.wordprocessingml.document", "PK",
       ExtractionOutcome::kNotExtracted, ""},
  };
  for (const auto& [type, bytes, outcome, text] : cases) {
    SCOPED_TRACE(type + ": " + bytes);
    const auto extraction = extractText(type, bytes);
    EXPECT_EQ(extraction.outcome, outcome);
    EXPECT_EQ(extraction.text, text);
    // An error message is present exactly when the outcome is kUnreadable; kText and kNotExtracted
    // carry none.
    EXPECT_EQ(extraction.errorMessage.empty(), outcome != ExtractionOutcome::kUnreadable);
  }
}

TEST(TrainedDocument, IsCitedOnlyOnceTrainingHasFinished) {
  Database db(":memory:");
  ManualClock clock;
  // Both stores get the same Clock function, so they read one shared ManualClock time.
  const Clock now = clock.clock();
  KnowledgeStore knowledge(db, now);
  DocumentLibrary documents(db, now);
  const std::string markdown =
      "# Loyalty\n\nLoyalty points never expire and can pay for gift wrapping.";
  // The record carries its extraction and its creation time now(), and training time counts from
  // that moment.
  documents.add({"0123456789abcdef01234567", kAcmeSupportChatbotId, "Loyalty.md", "text/markdown",
                 markdown, extractText("text/markdown", markdown), now()});
  const std::string question = "Do loyalty points expire?";

  // Right after adding, the untrained document gives no citation.
  EXPECT_TRUE(composeReply(question, knowledge.passages(kAcmeSupportChatbotId)).citations.empty());
  // Advancing by kTrainingTime finishes training, so the same question now cites Loyalty.md and
  // quotes its text.
  clock.advance(kTrainingTime);
  const auto reply = composeReply(question, knowledge.passages(kAcmeSupportChatbotId));
  ASSERT_FALSE(reply.citations.empty());
  EXPECT_EQ(reply.citations.front().value("pageTitle", ""), "Loyalty.md");
  EXPECT_NE(reply.text.find("never expire"), std::string::npos) << reply.text;
}

class KnowledgeDocuments : public ::testing::Test {
 protected:
  // sandbox is declared before token, so it is constructed before signIn runs.
  KnowledgeDocuments() : token(sandbox.signIn("owner@example.com").accessToken) {}

  httplib::Result upload(const std::string& name, const std::string& type,
                         const std::string& content, const std::string& chatbotId) {
    const httplib::MultipartFormDataItems items = {{"file", content, name, type},
                                                   {"chatbotId", chatbotId, "", ""}};
    return sandbox.client().Post("/documents/upload", bearer(token), items);
  }

  std::string uploaded(const std::string& name, const std::string& content) {
    auto result = upload(name, "", content, kAcmeSupportChatbotId);
    // A failed request reports status 0 instead of being dereferenced.
    EXPECT_EQ(result ? result->status : 0, 201);
    return jsonOf(result)["data"].value("id", "");
  }

  json list(const std::string& query) {
    return jsonOf(sandbox.get(
        "/crawl/documents?chatbotId=" + std::string(kAcmeSupportChatbotId) + "&" + query,
        bearer(token)))["data"];
  }

  std::vector<std::string> namesOf(const json& data) {
    std::vector<std::string> names;
    for (const auto& doc : data["documents"]) names.push_back(doc.value("fileName", ""));
    return names;
  }

  TestSandbox sandbox;
  std::string token;
};

TEST_F(KnowledgeDocuments, UploadsTrainAndFailOverTimeAsTheFiguresShow) {
  // The demo files still training at start-up finish first, so only these two move below.
  sandbox.clock().advance(kTrainingTime);
  uploaded("zz-notes.md", "# Notes\n\nThe kiosk opens at nine.");
  // The length 10 keeps the leading NUL and control bytes, so this file is expected to fail
  // training.
  uploaded("zz-broken.txt", std::string("\0\1\2garbage", 10));
  const auto figures = [&] {
    return jsonOf(sandbox.get("/crawl/analytics?chatbotId=" + std::string(kAcmeSupportChatbotId),
                              bearer(token)))["data"];
  };
  const auto before = figures();
  const auto pendingBefore = before["fileStats"].value("pending", 0);
  // At least the two new uploads are pending at this point.
  EXPECT_GE(pendingBefore, 2);

  // One more kTrainingTime finishes both new uploads. Pending drops by exactly 2, failed rises by
  // 1 for the binary file, and file character usage rises by 31.
  sandbox.clock().advance(kTrainingTime);
  const auto after = figures();
  EXPECT_EQ(after["fileStats"].value("pending", 0), pendingBefore - 2);
  EXPECT_EQ(after["fileStats"].value("failed", 0), before["fileStats"].value("failed", 0) + 1);
  EXPECT_EQ(after["characterUsage"].value("files", 0),
            before["characterUsage"].value("files", 0) + 31);

  // Searching "zz-" in ascending name order puts zz-broken.txt before zz-notes.txt.
  const auto failed = list("search=zz-&sortBy=fileName&sortOrder=asc")["documents"][0];
  EXPECT_EQ(failed.value("fileName", ""), "zz-broken.txt");
  EXPECT_EQ(failed.value("status", ""), "FAILED");
  EXPECT_FALSE(failed.value("errorMessage", "").empty());
}

TEST_F(KnowledgeDocuments, ListSearchesFiltersSortsAndPages) {
  for (const char* name : {"Alpha-zebra.txt", "beta-ZEBRA.txt", "Gamma-zebra.txt"}) {
    uploaded(name, std::string(name) + " text");
  }
  struct Case {
    std::string query;
    std::vector<std::string> names;
    int total;
  };
  // Search and name sorting ignore case. Ascending order gives Alpha, beta, Gamma, which byte
  // order would not. Descending gives Gamma, beta, Alpha, so with limit 2 page 2 holds only Alpha
  // while total stays 3. Nothing is COMPLETED because the clock never moves, and all three are
  // PENDING.
  const std::vector<Case> cases = {
      {"search=ZEBRA&sortBy=fileName&sortOrder=asc",
       {"Alpha-zebra.txt", "beta-ZEBRA.txt", "Gamma-zebra.txt"},
       3},
      {"search=zebra&sortBy=fileName&sortOrder=desc&limit=2&page=2", {"Alpha-zebra.txt"}, 3},
      {"search=zebra&status=COMPLETED", {}, 0},
      {"search=beta&status=PENDING", {"beta-ZEBRA.txt"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    const auto data = list(c.query);
    EXPECT_EQ(namesOf(data), c.names);
    EXPECT_EQ(data["pagination"].value("total", -1), c.total);
  }
  // A status value outside the known set is refused with 400.
  EXPECT_EQ(
      sandbox
          .get("/crawl/documents?chatbotId=" + std::string(kAcmeSupportChatbotId) + "&status=DONE",
               bearer(token))
          ->status,
      400);
}

TEST_F(KnowledgeDocuments, DeletesOnlyTheBotsMatchingDocuments) {
  const auto keep = uploaded("keep-me.txt", "kept");
  const auto drop = uploaded("drop-me.txt", "dropped");
  // Uploaded to a different bot, so its id must not be deletable through the Acme chatbotId.
  auto r = upload("nimbus.txt", "text/plain", "other bot", kNimbusSalesChatbotId);
  const auto otherBots = jsonOf(r)["data"].value("id", "");
  const auto remove = [&](const json& body) {
    return sandbox.client().Delete("/crawl/documents", bearer(token), body.dump(),
                                   "application/json");
  };
  const auto acme = std::string(kAcmeSupportChatbotId);
  // An id of another bot: refused, nothing deleted.
  EXPECT_EQ(remove({{"chatbotId", acme},
                    {"jobIds", {drop, otherBots}},
                    {"excludeIds", json::array()},
                    {"isSelectAll", false}})
                ->status,
            404);
  // With a search, an id the search no longer shows stays.
  const auto done = remove({{"chatbotId", acme},
                            {"jobIds", {drop, keep}},
                            {"excludeIds", json::array()},
                            {"isSelectAll", false},
                            {"search", "drop"}});
  // deletedCount 1 also shows the refused call above removed nothing, since drop-me.txt was still
  // there to delete.
  EXPECT_EQ(jsonOf(done)["data"].value("deletedCount", -1), 1);
  EXPECT_EQ(namesOf(list("search=-me.txt")), std::vector<std::string>{"keep-me.txt"});
}

TEST_F(KnowledgeDocuments, RefusesFilesOverTwentyFiveMegabytes) {
  // 25 × 1024 × 1024 + 1 = 26,214,401 bytes, one byte over the limit.
  const auto result = upload("huge.txt", "text/plain", std::string(25 * 1024 * 1024 + 1, 'a'),
                             kAcmeSupportChatbotId);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 413);
  EXPECT_NE(jsonOf(result).value("message", "").find("25 MB"), std::string::npos);
}

TEST_F(KnowledgeDocuments, DownloadsTheStoredBytesAsAnAttachment) {
  // The name holds a double quote, which the quoted form of the download name must not pass
  // through.
  const auto id = uploaded("quote\"d name.csv", "a,b\n1,2\n");
  const auto result = sandbox.get("/documents/download/" + id, bearer(token));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->body, "a,b\n1,2\n");
  EXPECT_EQ(result->get_header_value("Content-Type"), "text/csv");
  // The client decodes the percent-encoded part, so only the quoted fallback is checked.
  EXPECT_TRUE(result->get_header_value("Content-Disposition")
                  .starts_with("attachment; filename=\"quote_d name.csv\"; filename*=UTF-8''"));
}

TEST_F(KnowledgeDocuments, CrawlsWebAddressesOnlyAndReadsABareOneAsHttps) {
  const std::vector<std::tuple<std::string, int, std::string>> cases = {
      {"docs.example.com/start", 201, "https://docs.example.com/start"},
      {"  http://example.com:8080  ", 201, "http://example.com:8080"},
      {"https://example.com/a b", 201, "https://example.com/a b"},
      {"ftp://example.com", 400, ""},
      {"javascript:alert(1)", 400, ""},
      {"https://", 400, ""},
      {"not a site", 400, ""},
  };
  for (const auto& [url, status, stored] : cases) {
    SCOPED_TRACE(url);
    const auto reply = sandbox.postJson(
        "/crawl/jobs",
        {{"chatbotId", kAcmeSupportChatbotId}, {"url", url}, {"jobType", "CRAWL"}, {"maxDepth", 0}},
        bearer(token));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, status);
    // Only a created job has a stored url to compare.
    if (status == 201) {
      EXPECT_EQ(jsonOf(reply)["data"].value("url", ""), stored);
    }
  }
}

}  // namespace
}  // namespace palvinor::sandbox::testing
