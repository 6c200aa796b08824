/*
 * Exercises the leads endpoints of a test sandbox as the signed-in demo owner. It covers listing
 * with paging, search and date filters, CSV export, deletion narrowed by a search, and sending
 * leads by e-mail to stored recipients. The Leads fixture signs in in SetUp and keeps the bearer
 * token. getJson, del and leadNames wrap the requests, so each test reads the JSON answer
 * directly. The figures asserted, twelve leads of which five match example.com, are those of the
 * demo chatbot's data.
 */
#include <gtest/gtest.h>

#include "leads/demo_chatbots.hpp"
#include "support/test_sandbox.hpp"

namespace palvinor::sandbox::testing {
namespace {

using nlohmann::json;

class Leads : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so each test gets a fresh sandbox and deletions or
  // stored recipients do not carry over.
  void SetUp() override { token_ = sandbox_.signIn("owner@example.com").accessToken; }

  json getJson(const std::string& path) {
    auto result = sandbox_.get(path, bearer(token_));
    // EXPECT rather than ASSERT: a failed request is reported but does not stop the test.
    EXPECT_TRUE(result);
    return jsonOf(result);
  }

  httplib::Result del(const json& body) {
    return sandbox_.client().Delete("/leads", bearer(token_), body.dump(), "application/json");
  }

  std::vector<std::string> leadNames(const std::string& query) {
    std::vector<std::string> names;
    const auto answer = getJson("/leads?chatbotId=" + kDemoChatbot + query);
    for (const auto& lead : answer["data"]["leads"]) {
      // A lead without a name is listed by its e-mail, and by an empty string if it has neither.
      names.push_back(lead.value("name", lead.value("email", "")));
    }
    return names;
  }

  TestSandbox sandbox_;
  std::string token_;
};

TEST_F(Leads, ListsNewestFirstWithSearchDatesAndAGrowingPageSize) {
  // With a limit of 150, all twelve leads fit on one page, newest first, so there is no next page.
  const auto all = getJson("/leads?chatbotId=" + kDemoChatbot + "&page=1&limit=150");
  ASSERT_EQ(all["data"]["leads"].size(), 12u);
  EXPECT_EQ(all["data"]["leads"][0]["name"], "Maya Chen");
  EXPECT_EQ(all["data"]["pagination"]["totalDocs"], 12);
  EXPECT_EQ(all["data"]["pagination"]["hasNextPage"], false);

  // The list's page grows by fifty with each "Load more": the twenty-first is 1050.
  EXPECT_EQ(getJson("/leads?chatbotId=" + kDemoChatbot + "&limit=1050")["data"]["leads"].size(),
            12u);

  // Two of twelve leaves more to load, so hasNextPage turns true.
  const auto firstTwo = getJson("/leads?chatbotId=" + kDemoChatbot + "&page=1&limit=2");
  EXPECT_EQ(firstTwo["data"]["leads"].size(), 2u);
  EXPECT_EQ(firstTwo["data"]["pagination"]["hasNextPage"], true);

  // Search covers name, e-mail and message, without regard to case.
  EXPECT_EQ(leadNames("&search=ENTERPRISE"), std::vector<std::string>{"anon-visitor@example.org"});
  // %20 encodes a space; the spaces around the term do not stop the match on Maya Chen.
  EXPECT_EQ(leadNames("&search=%20maya%20"), std::vector<std::string>{"Maya Chen"});
  // The sandbox clock stands at 2026-01-01T00:00Z; 30 days back reaches Dec 2.
  EXPECT_EQ(leadNames("&startDate=2025-12-02T00:00:00.000Z").size(), 10u);
  // endDate keeps only leads created up to that moment; two remain, in list order.
  EXPECT_EQ(leadNames("&endDate=2025-11-25T00:00:00.000Z"),
            (std::vector<std::string>{"Old Lead", "Earlier Visitor"}));
  // An unparsable date is answered with an array of messages naming the field, not with a list of
  // leads.
  EXPECT_EQ(getJson("/leads?chatbotId=" + kDemoChatbot + "&startDate=soon")["message"],
            json::array({"startDate must be a valid ISO 8601 date string"}));
}

TEST_F(Leads, ExportsTheChosenLeadsAsCsv) {
  // The search picks the one enterprise lead, and its id is the only one then passed in exportIds.
  auto chosen = getJson("/leads?chatbotId=" + kDemoChatbot + "&search=enterprise")["data"]["leads"];
  const std::string id = chosen[0]["id"];
  // With isSelectAll=false and exportIds set, the CSV holds only that lead, even though search= is
  // empty.
  auto result = sandbox_.get("/leads?chatbotId=" + kDemoChatbot +
                                 "&page=1&limit=1000&sortBy=createdAt&sortOrder=desc&fileType=csv"
                                 "&isSelectAll=false&search=&isDownload=true&exportIds=" +
                                 id,
                             bearer(token_));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
  EXPECT_EQ(result->get_header_value("Content-Type"), "text/csv; charset=utf-8");
  // Rows end in CRLF, and the empty name and phone leave empty fields. The message, which holds
  // quotes and a comma, is wrapped in quotes with each inner quote doubled.
  EXPECT_EQ(result->body,
            "Name,Email,Phone,Message,Created At\r\n"
            ",anon-visitor@example.org,,\"Please call me back about \"\"Enterprise\"\" pricing, "
            "thanks\",2025-12-29T21:00:00.000Z\r\n");

  auto everything = sandbox_.get(
      "/leads?chatbotId=" + kDemoChatbot + "&limit=1000&isSelectAll=true&isDownload=true",
      bearer(token_));
  ASSERT_TRUE(everything);
  EXPECT_EQ(std::count(everything->body.begin(), everything->body.end(), '\n'), 13 + 1)
      << "12 leads, the header, and one message holding a line break";
}

TEST_F(Leads, DeletionKeepsToTheAppliedSearch) {
  const auto all = getJson("/leads?chatbotId=" + kDemoChatbot + "&limit=100")["data"]["leads"];
  std::vector<std::string> everyId;
  for (const auto& lead : all) everyId.push_back(lead["id"]);

  // Every id is sent, but the search the user applied narrows the deletion.
  auto result = del({{"chatbotId", kDemoChatbot},
                     {"leadIds", everyId},
                     {"excludeIds", json::array()},
                     {"isSelectAll", false},
                     {"search", "example.com"}});
  ASSERT_TRUE(result);
  ASSERT_EQ(result->status, 200) << result->body;
  // Of the twelve, five match example.com; seven stay, and searching for it afterwards finds none.
  EXPECT_EQ(jsonOf(result)["data"]["deletedCount"], 5);
  EXPECT_EQ(leadNames("&limit=100").size(), 7u);
  EXPECT_TRUE(leadNames("&search=example.com").empty());

  // The string "all" in place of a list of ids is refused with 400.
  auto refused = del({{"chatbotId", kDemoChatbot}, {"leadIds", "all"}});
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 400);
}

// With no LEAD recipients stored, a lead goes to the owner alone. After three addresses are
// stored, two of them differing only in case, it goes to two recipients.
TEST_F(Leads, EmailGoesToTheOwnerUntilRecipientsAreStored) {
  const std::string id = getJson("/leads?chatbotId=" + kDemoChatbot)["data"]["leads"][0]["id"];
  auto first = jsonOf(sandbox_.postJson("/leads/send-to-emails", {{"leadId", id}}, bearer(token_)));
  EXPECT_EQ(first["data"], json({{"usedFallbackToOwner", true}, {"sentCount", 1}}));

  auto stored =
      sandbox_.postJson("/email-storage/bulk",
                        {{"emails", {"Sales@Example.com", "ops@example.com", "sales@example.com"}},
                         {"type", "LEAD"},
                         {"chatbotId", kDemoChatbot}},
                        bearer(token_));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->status, 201) << stored->body;
  auto second =
      jsonOf(sandbox_.postJson("/leads/send-to-emails", {{"leadId", id}}, bearer(token_)));
  EXPECT_EQ(second["data"], json({{"usedFallbackToOwner", false}, {"sentCount", 2}}));

  // isSentToEmail on the list request mails the selected leads in one go, now to the stored
  // recipients rather than the owner.
  auto bulk = getJson("/leads?chatbotId=" + kDemoChatbot + "&isSentToEmail=true&isSelectAll=true");
  EXPECT_EQ(bulk["data"]["usedFallbackToOwner"], false);
  // The outbox lists the newest mail first: the bulk mail, then the second send, then the first
  // one, which went to the owner.
  const auto outbox = getJson("/sandbox/outbox")["data"]["mails"];
  ASSERT_EQ(outbox.size(), 3u);
  EXPECT_EQ(outbox[0]["recipients"], json({"sales@example.com", "ops@example.com"}));
  EXPECT_EQ(outbox[2]["recipients"], json({"owner@example.com"}));
}

TEST_F(Leads, RecipientsAreListedByTypeAndRemovedById) {
  const std::string path = "/email-storage/by-type/HANDOFF/" + kDemoChatbot;
  // No HANDOFF addresses are stored at first, so the list is empty.
  EXPECT_EQ(getJson(path)["data"]["emails"], json::array());
  auto refused = sandbox_.postJson(
      "/email-storage/bulk",
      {{"emails", {"not-an-address"}}, {"type", "OTHER"}, {"chatbotId", kDemoChatbot}},
      bearer(token_));
  // Both faults are reported together, one message each, in this order.
  EXPECT_EQ(jsonOf(refused)["message"],
            json({"each value in emails must be an email",
                  "type must be one of the following values: CHATLOG, HANDOFF, LEAD"}));

  sandbox_.postJson("/email-storage/bulk",
                    {{"emails", {"a@example.com", "b@example.com"}},
                     {"type", "HANDOFF"},
                     {"chatbotId", kDemoChatbot}},
                    bearer(token_));
  const auto stored = getJson(path)["data"]["emails"];
  ASSERT_EQ(stored.size(), 2u);
  // Removal is by stored id, not by address; the other HANDOFF address stays, and the LEAD list
  // remains empty.
  auto removed =
      sandbox_.client().Delete("/email-storage", bearer(token_),
                               json({{"ids", {stored[0]["id"]}}}).dump(), "application/json");
  ASSERT_TRUE(removed);
  EXPECT_EQ(removed->status, 200);
  const auto left = getJson(path)["data"]["emails"];
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0]["email"], "b@example.com");
  EXPECT_EQ(getJson("/email-storage/by-type/LEAD/" + kDemoChatbot)["data"]["emails"],
            json::array());
}

}  // namespace
}  // namespace palvinor::sandbox::testing
