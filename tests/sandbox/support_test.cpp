/*
 * Checks the support-message rules and the route that uses them. readSupportMessage is called
 * directly to test the errors it lists and the trimming and defaults it applies. SupportStore is
 * tested on an in-memory database to show it keeps messages apart by account. A running sandbox
 * shows that /contact-us needs a signed-in user, answers with a new id and prints the message as
 * one escaped line.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "db/database.hpp"
#include "http/http_error.hpp"
#include "support/support_message.hpp"
#include "support/support_store.hpp"
#include "support/test_sandbox.hpp"

namespace palvinor::sandbox::testing {
namespace {

using nlohmann::json;

// A body that passes every rule; each case below breaks it by patching only the fields it tests.
json validBody() {
  return {{"name", "Olivia Owner"},
          {"email", "owner@example.com"},
          {"message", "The widget does not load on our pricing page."},
          {"type", "SUPPORT"}};
}

// Returns the problems listed by a 400 HttpError; if the body is accepted, the test fails and the
// list is empty.
std::vector<std::string> refusal(const json& body) {
  try {
    readSupportMessage(body);
  } catch (const HttpError& error) {
    EXPECT_EQ(error.status(), 400);
    return error.message().get<std::vector<std::string>>();
  }
  ADD_FAILURE() << "accepted " << body.dump();
  return {};
}

TEST(SupportMessageRules, RefusesEachBrokenRuleAndListsThemAll) {
  struct Case {
    const char* why;
    json patch;
    std::vector<std::string> problems;
  };
  // The rules apply to trimmed text: "  123456789  " is thirteen characters but nine once trimmed,
  // one short of ten. The last case shows that every broken rule is reported together, in the
  // order listed.
  const std::vector<Case> cases = {
      {"blank name", {{"name", "   "}}, {"name should not be empty"}},
      {"51 characters",
       {{"name", std::string(51, 'n')}},
       {"name must be shorter than or equal to 50 characters"}},
      {"no dot after the at sign", {{"email", "someone@example"}}, {"email must be an email"}},
      {"nine characters inside spaces",
       {{"message", "  123456789  "}},
       {"message must be longer than or equal to 10 characters"}},
      {"phone not an object", {{"phone", "555"}}, {"phone must be an object"}},
      {"blank phone number",
       {{"phone", {{"countryCode", "+44"}, {"number", " "}}}},
       {"phone.number should not be empty"}},
      {"another type", {{"type", "SALES"}}, {"type must be one of the following values: SUPPORT"}},
      {"everything at once",
       {{"name", ""}, {"email", ""}, {"message", "short"}},
       {"name should not be empty", "email should not be empty",
        "message must be longer than or equal to 10 characters"}},
  };
  for (const auto& c : cases) {
    auto body = validBody();
    // A JSON merge patch replaces only the named keys, so the expected list holds only the
    // problems those keys cause.
    body.merge_patch(c.patch);
    EXPECT_EQ(refusal(body), c.problems) << c.why;
  }
}

TEST(SupportMessageRules, TrimsAndFillsTheCountryCode) {
  auto body = validBody();
  // The name is 53 characters before trimming and 50 after, so it passes only because the limit is
  // checked on the trimmed text.
  body.merge_patch({{"name", "  " + std::string(50, 'x') + " "},
                    {"message", "  0123456789  "},
                    {"phone", {{"countryCode", " "}, {"number", " 555 000 1234 "}}},
                    {"companyName", "   "}});
  const auto read = readSupportMessage(body);
  EXPECT_EQ(read.name, std::string(50, 'x'));
  EXPECT_EQ(read.message, "0123456789");
  ASSERT_TRUE(read.phone);
  // A blank country code is replaced by "+1", and a blank company name leaves the field unset.
  EXPECT_EQ(read.phone->countryCode, "+1");
  EXPECT_EQ(read.phone->number, "555 000 1234");
  EXPECT_FALSE(read.companyName);
  // Fifty characters, not bytes: accented names are not cut short.
  std::string accented;
  // Each two-byte character makes the name 100 bytes long but only 50 characters, the most
  // allowed.
  for (int i = 0; i < 50; ++i) accented += "\xC3\xA9";
  body["name"] = accented;
  EXPECT_NO_THROW(readSupportMessage(body));
}

TEST(SupportMessageStore, KeepsMessagesPerAccount) {
  Database db(":memory:");
  SupportStore store(db);
  auto first = readSupportMessage(validBody());
  first.phone = SupportPhone{"+44", "20 7946 0000"};
  first.companyName = "Acme";
  // Two accounts hold one message each, so reading one account must not return the other's.
  store.add("u1", "account-a", first, "2026-01-01T00:00:00.000Z");
  store.add("u2", "account-b", readSupportMessage(validBody()), "2026-01-01T00:00:01.000Z");

  const auto kept = store.ofAccount("account-a");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].userId, "u1");
  EXPECT_EQ(kept[0].message.message, first.message);
  ASSERT_TRUE(kept[0].message.phone);
  EXPECT_EQ(kept[0].message.phone->number, "20 7946 0000");
  EXPECT_EQ(kept[0].message.companyName, std::optional<std::string>("Acme"));
  // An account with no messages gives an empty list rather than an error.
  EXPECT_EQ(store.ofAccount("account-c").size(), 0u);
}

TEST(SupportRoute, NeedsASignedInUserAndPrintsTheMessageOnOneEscapedLine) {
  TestSandbox sandbox;
  const auto anonymous = sandbox.postJson("/contact-us", validBody());
  ASSERT_TRUE(anonymous);
  EXPECT_EQ(anonymous->status, 401);

  const auto token = sandbox.signIn("member@example.com").accessToken;
  auto body = validBody();
  // A newline and terminal escape bytes that would break or color a log line if printed raw.
  body["message"] = "Line one\nforged line \x1b[31mred\x1b[0m";
  const auto sent = sandbox.postJson("/contact-us", body, bearer(token));
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->status, 201);
  EXPECT_EQ(jsonOf(sent)["data"]["id"].get<std::string>().size(), 24u);

  // codeLines also holds the sign-in code lines, so the support line is found by its prefix.
  const auto lines = sandbox.codeLines();
  const auto printed = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.starts_with("support message from ");
  });
  ASSERT_NE(printed, lines.end());
  // Control bytes are printed as \x escapes, which keeps the whole message on one line.
  EXPECT_EQ(*printed,
            "support message from Olivia Owner <owner@example.com>: "
            "Line one\\x0aforged line \\x1b[31mred\\x1b[0m");

  // Only the type is sent, so the required fields are missing and the route answers 400.
  const auto refused = sandbox.postJson("/contact-us", {{"type", "SUPPORT"}}, bearer(token));
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 400);
}

}  // namespace
}  // namespace palvinor::sandbox::testing
