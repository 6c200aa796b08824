/*
 * Tests the sandbox's Drive integration against its demo Drive: a consent flow whose single-use,
 * expiring state links the Drive of the user who asked for it, folder listing with paging and
 * search, and importing files into training. The Drive fixture signs in the owner when it is
 * built. newState fetches an auth URL and extracts its state, decide posts the consent form, and
 * connect chains the two so that later listing and import calls find a linked Drive. State expiry
 * and training completion are reached by advancing the sandbox clock by kConsentLifetime and
 * kTrainingTime.
 */
#include <gtest/gtest.h>

#include "drive/consent_page.hpp"
#include "drive/drive_connections.hpp"
#include "knowledge/training_pipeline.hpp"
#include "support/test_sandbox.hpp"

namespace palvinor::sandbox::testing {
namespace {

using nlohmann::json;

// Ids of the demo Drive (drive/demo_drive.cpp).
constexpr const char* kPriceListsFolder = "1PvDemoDrive0002";
constexpr const char* kCompanyHandbook = "1PvDemoDrive0010";
constexpr const char* kSupportRota = "1PvDemoDrive0012";
constexpr const char* kScannedContract = "1PvDemoDrive0016";
constexpr const char* kTeamPhoto = "1PvDemoDrive0015";

// Returns everything after the first "state=", so the state must be the URL's last parameter; for
// "...consent?state=abc", at+6 skips the six characters of "state=" and yields "abc". Returns ""
// when there is no state.
std::string stateOf(const std::string& url) {
  const auto at = url.find("state=");
  return at == std::string::npos ? "" : url.substr(at + 6);
}

class Drive : public ::testing::Test {
 protected:
  // owner is initialised from sandbox, so sandbox must stay declared before owner; members are
  // built in declaration order.
  Drive() : owner(sandbox.signIn("owner@example.com").accessToken) {}

  // A fresh sign-in address's state, asked for by `token`'s user.
  std::string newState(const std::string& token) {
    // The returned URL must point at the sandbox's own consent page, so the whole flow stays
    // inside the sandbox.
    const auto answer =
        sandbox.get("/google-drive/auth-url?chatbotId=" + kDemoChatbot, bearer(token));
    EXPECT_EQ(answer->status, 200) << answer->body;
    const auto url = jsonOf(answer).value("url", "");
    EXPECT_TRUE(url.starts_with("http://127.0.0.1:" + std::to_string(sandbox.port()) +
                                "/google-drive/consent?state="))
        << url;
    return stateOf(url);
  }

  // Posts the same form fields the consent page's form submits; a non-empty origin lets a test
  // pose as another site's page.
  httplib::Result decide(const std::string& state, const std::string& decision,
                         const std::string& origin = "") {
    httplib::Headers headers;
    if (!origin.empty()) headers.emplace("Origin", origin);
    return sandbox.client().Post("/google-drive/consent", headers,
                                 httplib::Params{{"state", state}, {"decision", decision}});
  }

  json status(const std::string& token) {
    return jsonOf(sandbox.get("/google-drive/status", bearer(token)));
  }

  void connect(const std::string& token) {
    ASSERT_EQ(decide(newState(token), "allow")->status, 200);
  }

  // The status is checked with EXPECT so a test can go on, and the body is parsed whatever the
  // status.
  json files(const std::string& query, int expectedStatus = 200) {
    const auto answer = sandbox.get("/google-drive/files" + query, bearer(owner));
    EXPECT_EQ(answer->status, expectedStatus) << query << ": " << answer->body;
    return jsonOf(answer);
  }

  // Keeps the listing's order; a file without a name yields "".
  static std::vector<std::string> names(const json& listing) {
    std::vector<std::string> out;
    for (const auto& file : listing["files"]) out.push_back(file.value("name", ""));
    return out;
  }

  TestSandbox sandbox;
  std::string owner;
};

TEST_F(Drive, ConsentLinksTheDriveOfTheUserWhoAskedAndEachStateWorksOnce) {
  const auto member = sandbox.signIn("member@example.com").accessToken;
  EXPECT_EQ(status(owner), json({{"connected", false}}));
  const auto state = newState(owner);

  // Showing the consent page names the requesting user, posts its decision, and carries both the
  // strict policy and DENY framing.
  const auto page = sandbox.get("/google-drive/consent?state=" + state);
  ASSERT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("owner@example.com"), std::string::npos);
  EXPECT_NE(page->body.find("method=post"), std::string::npos);
  EXPECT_EQ(page->get_header_value("Content-Security-Policy"), consentPagePolicy());
  EXPECT_TRUE(consentPagePolicy().starts_with("default-src 'none'"));
  EXPECT_EQ(page->get_header_value("X-Frame-Options"), "DENY");
  // Showing the page neither links anything nor uses the state up.
  EXPECT_EQ(status(owner)["connected"], false);

  // A post from another site's page is refused and leaves the state usable.
  EXPECT_EQ(decide(state, "allow", "http://evil.example")->status, 400);
  // The same state accepted after the cross-site refusal shows that the refusal did not use the
  // state up.
  const auto allowed = decide(state, "allow", "http://127.0.0.1:" + std::to_string(sandbox.port()));
  ASSERT_EQ(allowed->status, 200);
  EXPECT_NE(allowed->body.find("Google Drive connected"), std::string::npos);
  EXPECT_EQ(status(owner), json({{"connected", true}, {"email", "owner@example.com"}}));
  EXPECT_EQ(status(member)["connected"], false);

  // The expired state is issued before the clock moves a full kConsentLifetime, so it is exactly
  // at its age limit when checked.
  const auto clock = [&] { sandbox.clock().advance(kConsentLifetime); };
  const auto expired = newState(member);
  clock();
  const std::vector<std::pair<std::string, std::string>> refused = {
      {"reused", state},
      {"forged", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"},
      {"empty", ""},
      {"expired", expired},
  };
  // Each stale state gets 400 on the page, with its policy header still set, and 400 on the post.
  for (const auto& [why, stale] : refused) {
    SCOPED_TRACE(why);
    const auto shown = sandbox.get("/google-drive/consent?state=" + stale);
    EXPECT_EQ(shown->status, 400);
    EXPECT_NE(shown->body.find("This link no longer works"), std::string::npos);
    EXPECT_FALSE(shown->get_header_value("Content-Security-Policy").empty());
    EXPECT_EQ(decide(stale, "allow")->status, 400);
  }
  EXPECT_EQ(status(member)["connected"], false);

  // Deny uses the state up and links nothing; disconnecting unlinks only the caller.
  const auto denied = newState(member);
  // Deny answers 200, yet the state is then spent: the later allow gets 400 and nothing is linked.
  EXPECT_EQ(decide(denied, "deny")->status, 200);
  EXPECT_EQ(decide(denied, "allow")->status, 400);
  EXPECT_EQ(status(member)["connected"], false);
  // Disconnecting as the member leaves the owner's link in place, so disconnect acts only on the
  // caller.
  EXPECT_EQ(sandbox.client().Delete("/google-drive/disconnect", bearer(member))->status, 200);
  EXPECT_EQ(status(owner)["connected"], true);
  EXPECT_EQ(sandbox.client().Delete("/google-drive/disconnect", bearer(owner))->status, 200);
  EXPECT_EQ(status(owner)["connected"], false);
}

// Both arguments are HTML-escaped: neither raw markup string survives in the output, and the
// script tag appears as entities.
TEST(DriveConsentPage, EscapesWhatItShows) {
  const auto page = consentPage("<script>alert(1)</script>@example.com", "\"><b>");
  EXPECT_EQ(page.raw.find("<script>"), std::string::npos);
  EXPECT_EQ(page.raw.find("\"><b>"), std::string::npos);
  EXPECT_NE(page.raw.find("&lt;script&gt;"), std::string::npos);
}

TEST_F(Drive, ListsFoldersPagesAndSearches) {
  // Listing before any Drive is linked gets 400.
  files("", 400);  // not connected yet
  connect(owner);

  const auto root = names(files(""));
  ASSERT_GE(root.size(), 4U);
  // The first three root entries are folders in name order, ahead of the files.
  EXPECT_EQ(std::vector<std::string>(root.begin(), root.begin() + 3),
            (std::vector<std::string>{"Archive", "Policies", "Price lists"}));
  // Every type is listed (the app filters), sizes as Drive gives them.
  const auto rootFiles = files("")["files"];
  const auto entry = [&](const std::string& name) {
    for (const auto& file : rootFiles) {
      if (file.value("name", "") == name) return file;
    }
    return json();
  };
  // Sizes pass through as the demo Drive gives them: a string for one file, a number for another,
  // and no size at all for a native document.
  EXPECT_EQ(entry("Release notes.txt")["size"], "2048");
  EXPECT_EQ(entry("Warranty terms.pdf")["size"], 1572864);
  EXPECT_FALSE(entry("Company handbook").contains("size"));
  EXPECT_EQ(entry("Team photo.jpg")["mimeType"], "image/jpeg");
  EXPECT_EQ(entry("Archive")["isFolder"], true);

  // The price-list folder holds 64 files. The default page holds 50, and the second page's 14
  // start at "Price sheet 51.csv". A pageSize of 100 returns all 64 at once.
  const std::string folder = std::string("?folderId=") + kPriceListsFolder;
  const auto first = files(folder);
  ASSERT_EQ(first["files"].size(), 50U);
  const auto token = first.value("nextPageToken", "");
  ASSERT_FALSE(token.empty());
  const auto second = files(folder + "&pageToken=" + token);
  EXPECT_EQ(second["files"].size(), 14U);
  EXPECT_FALSE(second.contains("nextPageToken"));
  EXPECT_EQ(second["files"][0].value("name", ""), "Price sheet 51.csv");
  EXPECT_EQ(files(folder + "&pageSize=100")["files"].size(), 64U);

  // A search reaches every folder, in any case.
  EXPECT_EQ(names(files("?query=%20OLD%20PRICE%20")),
            std::vector<std::string>{"Old price list.csv"});
  EXPECT_EQ(names(files("?query=nothing-like-this")), std::vector<std::string>{});

  // Refused: a page token issued for another folder, a token the sandbox never issued, and a
  // pageSize that is 0, above 100 or not a number (400); an unknown id, and a file id used as a
  // folder (404).
  const std::vector<std::pair<std::string, int>> refused = {
      {"?pageToken=" + token, 400},  // a token of another listing
      {folder + "&pageToken=bm90LWEtdG9rZW4", 400},
      {folder + "&pageSize=0", 400},
      {folder + "&pageSize=101", 400},
      {folder + "&pageSize=ten", 400},
      {"?folderId=nope", 404},
      {std::string("?folderId=") + kCompanyHandbook, 404},
  };
  for (const auto& [query, expected] : refused) files(query, expected);
}

// Seven ids with one repeated give six results. The handbook and rota succeed; the scanned
// contract, photo, folder and unknown id fail, each with its own error.
TEST_F(Drive, ImportTrainsGoogleDocumentsAsTextAndReportsEachFailure) {
  const json body = {{"chatbotId", kDemoChatbot},
                     {"fileIds",
                      {kCompanyHandbook, kSupportRota, kScannedContract, kTeamPhoto,
                       kPriceListsFolder, "1PvNoSuchFile", kCompanyHandbook}}};
  // Importing before the Drive is linked gets 400.
  const auto notConnected = sandbox.postJson("/google-drive/import", body, bearer(owner));
  EXPECT_EQ(notConnected->status, 400);
  connect(owner);

  const auto answer = jsonOf(sandbox.postJson("/google-drive/import", body, bearer(owner)));
  EXPECT_EQ(answer["imported"], 2);
  EXPECT_EQ(answer["failed"], 4);
  ASSERT_EQ(answer["results"].size(), 6U);  // the repeated id counts once
  EXPECT_FALSE(answer["results"][0].contains("error"));
  EXPECT_NE(answer["results"][2].value("error", "").find("refused the download"),
            std::string::npos);
  for (int i = 2; i < 6; ++i) EXPECT_FALSE(answer["results"][i].value("error", "").empty()) << i;

  const auto listed = [&] {
    std::map<std::string, json> byName;
    const auto docs =
        jsonOf(sandbox.get("/crawl/documents?limit=100&chatbotId=" + kDemoChatbot, bearer(owner)));
    for (const auto& doc : docs["data"]["documents"]) byName[doc.value("fileName", "")] = doc;
    return byName;
  };
  auto documents = listed();
  // The Google document is stored as plain text and the spreadsheet as CSV. The refused contract
  // never enters the document list.
  EXPECT_EQ(documents["Company handbook"]["mimeType"], "text/plain");
  EXPECT_EQ(documents["Company handbook"]["status"], "PENDING");
  EXPECT_EQ(documents["Support rota"]["mimeType"], "text/csv");
  EXPECT_FALSE(documents.contains("Scanned contract.pdf"));

  // Training finishes only once the clock passes kTrainingTime; it then reports COMPLETED with a
  // non-zero character count.
  sandbox.clock().advance(kTrainingTime);
  documents = listed();
  EXPECT_EQ(documents["Company handbook"]["status"], "COMPLETED");
  EXPECT_GT(documents["Company handbook"].value("charCount", 0), 0);

  const auto conversation = jsonOf(sandbox.postJson("/conversations", {{"chatbotId", kDemoChatbot}},
                                                    bearer(owner)))["data"]["conversation"];
  auto headers = bearer(owner);
  headers.emplace("X-Sandbox-Piece-Ms", "0");
  const auto reply = sandbox.client().Post(
      "/chatbot/" + kDemoChatbot + "/message-stream", headers,
      json{{"message", "Do gift cards expire?"}, {"conversationId", conversation.value("id", "")}}
          .dump(),
      "application/json");
  ASSERT_TRUE(reply);
  // The streamed answer names the imported handbook, showing that its text now feeds the bot's
  // replies.
  EXPECT_NE(reply->body.find("Company handbook"), std::string::npos) << reply->body;
}

// Each body is missing chatbotId or fileIds, has an empty or non-string fileIds, or has 11 ids;
// every one gets 400. Eleven copies of a single id are still refused, so the count limit applies
// before repeats collapse.
TEST_F(Drive, ImportRefusesMalformedRequests) {
  connect(owner);
  const std::vector<json> bodies = {
      {{"fileIds", {kCompanyHandbook}}},
      {{"chatbotId", kDemoChatbot}},
      {{"chatbotId", kDemoChatbot}, {"fileIds", json::array()}},
      {{"chatbotId", kDemoChatbot}, {"fileIds", {1, 2}}},
      {{"chatbotId", kDemoChatbot}, {"fileIds", std::vector<std::string>(11, kCompanyHandbook)}},
  };
  for (const auto& body : bodies) {
    EXPECT_EQ(sandbox.postJson("/google-drive/import", body, bearer(owner))->status, 400)
        << body.dump();
  }
}

}  // namespace
}  // namespace palvinor::sandbox::testing
