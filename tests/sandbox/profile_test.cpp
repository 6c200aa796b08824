/*
 * Tests profile changes, photo uploads and account deletion against a test sandbox backed by a
 * database file in the temp directory. Because the data lives in a file, rowCounts can open it on
 * a separate connection and count rows per table. Each fixture gets a fresh file named with newId
 * and removes it, with any SQLite side files, at the end. Changing the e-mail or the phone and
 * deleting the account each need a code, which the sandbox writes to its code lines. The tests
 * check what is refused before the right code and the state after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "core/ids.hpp"
#include "db/database.hpp"
#include "seed/demo_accounts.hpp"
#include "support/test_sandbox.hpp"

namespace palvinor::sandbox::testing {
namespace {

using nlohmann::json;

// Used wherever a wrong code must be refused.
const std::string kWrongCode = "135791";

// The body is taken by value, so the caller's JSON is left unchanged.
json withCode(json body, const std::string& otp) {
  body["otp"] = otp;
  return body;
}

class ProfileTest : public ::testing::Test {
 protected:
  ProfileTest()
      : path_(std::filesystem::temp_directory_path() / ("palvinor-profile-" + newId() + ".db")),
        sandbox_(TestSandboxSettings{.maxCodeRequests = 0, .databasePath = path_.string()}) {}
  ~ProfileTest() override {
    std::error_code ignored;
    // Any of these files may be missing, so errors are ignored; the -wal, -shm and -journal names
    // cover SQLite's side files.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
      std::filesystem::remove(path_.string() + suffix, ignored);
    }
  }

  httplib::Headers as(const std::string& email) {
    // Each call signs in anew and returns fresh bearer headers for that user.
    return bearer(sandbox_.signIn(email).accessToken);
  }
  httplib::Result patchProfile(const httplib::Headers& who, const json& body) {
    return sandbox_.client().Patch("/user/update-profile", who, body.dump(), "application/json");
  }
  json me(const httplib::Headers& who) {
    return jsonOf(sandbox_.get("/auth/me", who))["data"]["user"];
  }
  httplib::Result upload(const httplib::Headers& who, const std::string& bytes,
                         const std::string& type) {
    return sandbox_.client().Post(
        "/files", who, httplib::MultipartFormDataItems{{"files", bytes, "me.img", type}});
  }

  // Rows per table, the codes of sign-in aside (asking for one leaves a trace by design).
  std::map<std::string, std::int64_t> rowCounts() {
    // A second connection to the same file the sandbox writes.
    Database db(path_.string());
    std::vector<std::string> tables;
    db.query(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sign_in_code%'", {},
        [&](const Row& row) { tables.push_back(row.text(0)); });
    std::map<std::string, std::int64_t> counts;
    for (const auto& table : tables) {
      // The table name is quoted because it is spliced into the SQL text; -1 marks a count that
      // failed.
      counts[table] = db.queryInteger("SELECT COUNT(*) FROM \"" + table + "\"").value_or(-1);
    }
    return counts;
  }

  std::filesystem::path path_;
  TestSandbox sandbox_;
};

TEST_F(ProfileTest, AnEmailChangeNeedsTheCodeSentToTheNewAddress) {
  const auto owner = as(kDemoOwner.email);
  // The address is in mixed case with a trailing space; the accepted change is later seen
  // lower-cased and trimmed.
  const json change = {{"name", "Olivia Owner"}, {"email", "Olivia.New@Example.com "}};
  EXPECT_EQ(
      sandbox_
          .postJson("/user/initiate-email-change", {{"email", "olivia.new@example.com"}}, owner)
          ->status,
      200);
  EXPECT_EQ(sandbox_.codeLines().back(),
            std::string("email change code for olivia.new@example.com: ") + kTestCode);
  // An address already used by another user is refused with 409.
  EXPECT_EQ(
      sandbox_.postJson("/user/initiate-email-change", {{"email", "admin@example.com"}}, owner)
          ->status,
      409);

  struct Case {
    const char* why;
    json body;
    std::string message;
  };
  // Each case must be refused with 400 and its own message, and the e-mail must stay as it was.
  const std::vector<Case> refused = {
      {"no code", change, "Verification code required to change your email"},
      {"a wrong code", withCode(change, kWrongCode), "Invalid verification code"},
      {"the code, for another address",
       {{"name", "Olivia Owner"}, {"email", "someone.else@example.com"}, {"otp", kTestCode}},
       "Invalid verification code"},
  };
  for (const auto& c : refused) {
    auto answer = patchProfile(owner, c.body);
    EXPECT_EQ(answer->status, 400) << c.why;
    EXPECT_EQ(jsonOf(answer).value("message", ""), c.message) << c.why;
  }
  EXPECT_EQ(me(owner).value("email", ""), kDemoOwner.email);

  // With the right code the change goes through, and the new address signs in to the same user id.
  auto accepted = patchProfile(owner, withCode(change, kTestCode));
  ASSERT_EQ(accepted->status, 200) << accepted->body;
  EXPECT_EQ(me(owner).value("email", ""), "olivia.new@example.com");
  EXPECT_EQ(me(as("olivia.new@example.com")).value("id", ""), kDemoOwner.id());
  // The code is used up.
  EXPECT_EQ(
      patchProfile(owner,
                   {{"name", "Olivia Owner"}, {"email", "third@example.com"}, {"otp", kTestCode}})
          ->status,
      400);
}

TEST_F(ProfileTest, APhoneChangeNeedsACodeAndANameChangeDoesNot) {
  const auto admin = as(kDemoAdmin.email);
  // The name is split at its first run of spaces: "Priya  Natarajan Rao" gives first name Priya
  // and last name Natarajan Rao.
  auto renamed = patchProfile(admin, {{"name", "Priya  Natarajan Rao"}});
  ASSERT_EQ(renamed->status, 200) << renamed->body;
  EXPECT_EQ(me(admin).value("firstName", ""), "Priya");
  EXPECT_EQ(me(admin).value("lastName", ""), "Natarajan Rao");

  // The blank country code is read back as +1 once the change is accepted.
  const json phone = {{"name", "Priya Rao"},
                      {"phone", {{"countryCode", " "}, {"number", "555 000-1234"}}}};
  // Without a code, or with a wrong one, the phone stays unset.
  EXPECT_EQ(patchProfile(admin, phone)->status, 400);
  EXPECT_EQ(patchProfile(admin, withCode(phone, kWrongCode))->status, 400);
  EXPECT_FALSE(me(admin).contains("phone"));

  EXPECT_EQ(sandbox_.postJson("/user/initiate-profile-update", json::object(), admin)->status, 200);
  EXPECT_EQ(sandbox_.codeLines().back(),
            std::string("profile change code for admin@example.com: ") + kTestCode);
  ASSERT_EQ(patchProfile(admin, withCode(phone, kTestCode))->status, 200);
  EXPECT_EQ(me(admin)["phone"], json({{"countryCode", "+1"}, {"number", "555 000-1234"}}));
  // The same phone again is no change, and takes no code.
  EXPECT_EQ(patchProfile(admin, {{"name", "Priya Rao"},
                                 {"phone", {{"countryCode", "+1"}, {"number", "555 000-1234"}}}})
                ->status,
            200);
}

TEST_F(ProfileTest, RefusesProfilesThatBreakTheRules) {
  const auto owner = as(kDemoOwner.email);
  // Each body breaks one rule and must be refused with 400; afterwards the first name is
  // unchanged.
  const std::vector<std::pair<const char*, json>> cases = {
      {"one word", {{"name", "Olivia"}}},
      {"no name", json::object()},
      {"a 61-character first name", {{"name", std::string(61, 'o') + " Owner"}}},
      {"letters in the number", {{"name", "Olivia Owner"}, {"phone", {{"number", "555-CALL"}}}}},
      {"a 21-character number",
       {{"name", "Olivia Owner"}, {"phone", {{"number", std::string(21, '5')}}}}},
      {"a country code of words",
       {{"name", "Olivia Owner"}, {"phone", {{"countryCode", "+abc"}, {"number", "5"}}}}},
      {"an address without a dot", {{"name", "Olivia Owner"}, {"email", "olivia@example"}}},
      {"someone else's photo", {{"name", "Olivia Owner"}, {"photoId", "5a00000000000000000000ff"}}},
  };
  for (const auto& [why, body] : cases) {
    EXPECT_EQ(patchProfile(owner, body)->status, 400) << why;
  }
  EXPECT_EQ(me(owner)["firstName"], "Olivia");
}

TEST_F(ProfileTest, TakesOnlyPngOrJpegPhotosOfAtMost5Megabytes) {
  const auto owner = as(kDemoOwner.email);
  // Both the PNG and the JPEG strings begin with their format's signature bytes, followed by a few
  // filler bytes.
  const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "pixels";
  const std::string jpeg = "\xff\xd8\xff\xe0jfif";
  struct Case {
    const char* why;
    std::string bytes;
    std::string type;
    int status;
  };
  // The 5 MB limit is inclusive: 5 * 1024 * 1024 bytes are taken, and one byte more gives 413. The
  // declared type must also match the signature of the bytes.
  const std::vector<Case> cases = {
      {"a PNG", png, "image/png", 201},
      {"a JPEG of exactly 5 MB", jpeg + std::string(5 * 1024 * 1024 - jpeg.size(), 'x'),
       "image/jpeg", 201},
      {"a JPEG one byte over", jpeg + std::string(5 * 1024 * 1024 - jpeg.size() + 1, 'x'),
       "image/jpeg", 413},
      {"a GIF", "GIF89a....", "image/gif", 400},
      {"HTML called a PNG", "<script>alert(1)</script>", "image/png", 400},
      {"a PNG called a JPEG", png, "image/jpeg", 400},
  };
  for (const auto& c : cases) {
    auto answer = upload(owner, c.bytes, c.type);
    EXPECT_EQ(answer->status, c.status) << c.why << ": " << answer->body.substr(0, 200);
  }

  // The upload's id becomes the photo. The profile then lists a picture whose URL contains
  // /files/public/<id>, and fetching it returns the same bytes.
  const auto id = jsonOf(upload(owner, png, "image/png"))["data"]["files"][0].value("id", "");
  ASSERT_EQ(patchProfile(owner, {{"name", "Olivia Owner"}, {"photoId", id}})->status, 200);
  const auto pictures = me(owner)["profilePictures"];
  ASSERT_FALSE(pictures.empty());
  const auto url = pictures.back().value("cdnUrl", "");
  EXPECT_NE(url.find("/files/public/" + id), std::string::npos) << url;
  // Only the part from /files/ onward is requested, so any host in the URL is dropped.
  auto served = sandbox_.get(url.substr(url.find("/files/")));
  EXPECT_EQ(served->body, png);
}

TEST_F(ProfileTest, DeletingAnAccountLeavesNothingOfItAndTouchesNoOtherAccount) {
  const auto before = rowCounts();
  const auto intruder = as("leaving@example.net");
  // The leaving user builds up a bot, a conversation, a Q&A entry, a streamed message, an API key,
  // an upload and a second session, all of which the deletion must remove.
  const auto bot = jsonOf(sandbox_.postJson(
      "/chatbot", {{"name", "Short-lived"}, {"chatLimit", 10}}, intruder))["data"]["chatbot"]
                       .value("id", "");
  ASSERT_FALSE(bot.empty());
  const auto conversation = jsonOf(sandbox_.postJson("/conversations", {{"chatbotId", bot}},
                                                     intruder))["data"]["conversation"]
                                .value("id", "");
  ASSERT_EQ(sandbox_
                .postJson("/qna",
                          {{"chatbotId", bot}, {"question", "Hours?"}, {"answer", "Nine to five."}},
                          intruder)
                ->status,
            201);
  ASSERT_EQ(sandbox_
                .postJson("/chatbot/" + bot + "/message-stream",
                          {{"message", "Hours?"}, {"conversationId", conversation}}, intruder)
                ->status,
            200);
  const auto key =
      jsonOf(sandbox_.postJson("/api-keys", {{"name", "Gone"}}, intruder))["data"].value("key", "");
  upload(intruder, "\xff\xd8\xff\xe0jfif", "image/jpeg");
  const auto session = sandbox_.signIn("leaving@example.net");

  ASSERT_EQ(sandbox_.postJson("/user/delete-otp", json::object(), intruder)->status, 200);
  EXPECT_EQ(sandbox_.codeLines().back(),
            std::string("account deletion code for leaving@example.net: ") + kTestCode);
  // A wrong code is refused and the account stays, as the still-readable bot shows.
  EXPECT_EQ(
      sandbox_
          .postJson("/user/verify-delete-otp", {{"otp", kWrongCode}, {"reason", "Done"}}, intruder)
          ->status,
      400);
  EXPECT_EQ(sandbox_.get("/chatbot/" + bot, intruder)->status, 200);
  ASSERT_EQ(
      sandbox_
          .postJson("/user/verify-delete-otp", {{"otp", kTestCode}, {"reason", "Done"}}, intruder)
          ->status,
      200);

  // Row counts match those from before the user appeared, and the old token, the API key and the
  // refresh token are each refused.
  EXPECT_EQ(rowCounts(), before);
  EXPECT_EQ(sandbox_.get("/auth/me", intruder)->status, 401);
  EXPECT_EQ(sandbox_.get("/chatbot", {{"X-Api-Key", key}})->status, 401);
  EXPECT_EQ(sandbox_.get("/auth/refresh", bearer(session.refreshToken))->status, 401);
  // Signing in again with the same address gives an account with no bots and no API keys.
  const auto again = as("leaving@example.net");
  EXPECT_TRUE(jsonOf(sandbox_.get("/chatbot", again))["data"]["docs"].empty());
  EXPECT_TRUE(jsonOf(sandbox_.get("/api-keys", again))["data"]["docs"].empty());
}

// A member's deletion, even with an empty reason, ends only their own session; the owner keeps
// every bot and their e-mail.
TEST_F(ProfileTest, AMembersDeletionTakesOnlyThemselves) {
  const auto member = as(kDemoTeamMember.email);
  const auto owner = as(kDemoOwner.email);
  // The owner's bot count before the member goes, to compare with afterwards.
  const auto bots = jsonOf(sandbox_.get("/chatbot?limit=100", owner))["data"]["docs"].size();
  ASSERT_EQ(sandbox_.postJson("/user/delete-otp", json::object(), member)->status, 200);
  ASSERT_EQ(
      sandbox_.postJson("/user/verify-delete-otp", {{"otp", kTestCode}, {"reason", ""}}, member)
          ->status,
      200);
  EXPECT_EQ(sandbox_.get("/auth/me", member)->status, 401);
  EXPECT_EQ(jsonOf(sandbox_.get("/chatbot?limit=100", owner))["data"]["docs"].size(), bots);
  EXPECT_EQ(me(owner).value("email", ""), kDemoOwner.email);
}

}  // namespace
}  // namespace palvinor::sandbox::testing
