/*
 * Exercises the voice-line HTTP routes of a signed-in sandbox owner against the seeded demo bots:
 * overview, checkout and payment, number search, buying and releasing, settings, cancellation and
 * voice previews. The fixture helpers wrap each route, assert its expected status and unwrap the
 * "data" field, so a test reads as a sequence of calls. Checkout hands back a session that pay()
 * completes on the sandbox's own checkout page and verify() then reports as provisioned. The last
 * two tests drive VoicePreviews and the voice catalog directly, with a fake runner in place of a
 * real speech program.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <tuple>

#include "seed/demo_chatbots.hpp"
#include "support/test_sandbox.hpp"
#include "voiceline/voice_line_catalog.hpp"
#include "voiceline/voice_previews.hpp"

namespace palvinor::sandbox::testing {
namespace {

using nlohmann::json;

// Return addresses passed to checkout; the tests only send them and never request them.
constexpr const char* kSuccess = "http://127.0.0.1:7/return?status=success";
constexpr const char* kCanceled = "http://127.0.0.1:7/return?status=canceled";

// Each test gets a fresh sandbox, so changes made by one test never reach another.
class VoiceLineTest : public ::testing::Test {
 protected:
  // Every helper sends this owner's token, so the token must be refreshed whenever the sandbox
  // clock makes it expire.
  void SetUp() override { owner_ = sandbox_.signIn("owner@example.com").accessToken; }

  httplib::Result send(const std::string& method, const std::string& path,
                       const json& body = json::object()) {
    return sendJson(sandbox_, method, path, owner_, body);
  }

  json overview(const std::string& chatbotId) {
    const auto answer = send("GET", "/voice-line/overview/" + chatbotId);
    EXPECT_EQ(answer->status, 200) << answer->body;
    return jsonOf(answer)["data"];
  }

  bool verify(const std::string& session) {
    const auto answer = send("POST", "/voice-line/verify-checkout", {{"sessionId", session}});
    EXPECT_EQ(answer->status, 200) << answer->body;
    return jsonOf(answer)["data"].value("provisioned", false);
  }

  std::string checkout(const std::string& chatbotId, const std::string& tier) {
    const auto answer = send("POST", "/voice-line/checkout",
                             {{"tier", tier},
                              {"chatbotId", chatbotId},
                              {"successUrl", kSuccess},
                              {"cancelUrl", kCanceled}});
    EXPECT_EQ(answer->status, 201) << answer->body;
    const auto data = jsonOf(answer)["data"];
    // The checkout URL must point at this sandbox's own checkout page for the session, which is
    // what lets pay() finish the purchase without any outside payment service.
    EXPECT_EQ(data.value("checkoutUrl", ""), "http://127.0.0.1:" + std::to_string(sandbox_.port()) +
                                                 "/checkout/" + data.value("sessionId", ""));
    return data.value("sessionId", "");
  }

  // Posts an empty form to the session's pay page and returns the raw status; the tests expect a
  // 303 redirect on success.
  int pay(const std::string& session) {
    return sandbox_.client()
        .Post("/checkout/" + session + "/pay", "", "application/x-www-form-urlencoded")
        ->status;
  }

  // Keeps only the e164 of each result, in the order returned, so two searches can be compared as
  // ordered lists.
  std::vector<std::string> search(const json& body) {
    const auto answer = send("POST", "/voice-line/numbers/search", body);
    EXPECT_EQ(answer->status, 200) << answer->body;
    const auto found = jsonOf(answer)["data"];
    std::vector<std::string> numbers;
    for (const auto& number : found) numbers.push_back(number.value("e164", ""));
    return numbers;
  }

  TestSandbox sandbox_;
  std::string owner_;
};

TEST_F(VoiceLineTest, TheDemoLinesAreSeeded) {
  const auto acme = overview(kAcmeSupportChatbotId);
  EXPECT_EQ(acme["subscription"].value("tier", ""), "growth");
  EXPECT_EQ(acme["subscription"].value("appointmentAddressMode", ""), "optional");
  EXPECT_EQ(acme["subscription"].value("appointmentTimezone", ""), "America/New_York");
  // The growth line is seeded with two numbers, and later tests rely on that count.
  EXPECT_EQ(acme["numbers"].size(), 2u);
  // The line's calls of this period, counted from the calls store, and its latest five.
  EXPECT_GT(acme["periodTotals"].value("totalCalls", -1), 0);
  EXPECT_GT(acme["balance"].value("usedMinutes", -1), 0);
  ASSERT_EQ(acme["recentCalls"].size(), 5u);
  // The most recent call went to the first listed number, so both lists come back in a fixed
  // order.
  EXPECT_EQ(acme["recentCalls"][0].value("toE164", ""), acme["numbers"][0].value("e164", ""));
  const auto harbor = overview(kHarborHrChatbotId);
  EXPECT_TRUE(harbor["subscription"].value("cancelAtPeriodEnd", false));
  EXPECT_EQ(harbor["numbers"], json::array());
  // Bots without a line give 404, not an empty overview.
  for (const char* none : {kNimbusSalesChatbotId, kOrbitOnboardingChatbotId}) {
    EXPECT_EQ(send("GET", std::string("/voice-line/overview/") + none)->status, 404);
  }
}

TEST_F(VoiceLineTest, PayingTheCheckoutProvisionsTheLineOnce) {
  const auto session = checkout(kNimbusSalesChatbotId, "business");
  // Before payment the session is not provisioned and the bot still has no line.
  EXPECT_FALSE(verify(session));
  EXPECT_EQ(send("GET", std::string("/voice-line/overview/") + kNimbusSalesChatbotId)->status, 404);

  EXPECT_EQ(pay(session), 303);
  EXPECT_TRUE(verify(session));
  const auto line = overview(kNimbusSalesChatbotId)["subscription"];
  EXPECT_EQ(line.value("tier", ""), "business");
  // Provisioning fills the tier's included minutes and the default voice.
  EXPECT_EQ(line.value("includedMinutes", 0), 2000);
  EXPECT_EQ(line.value("voiceName", ""), "alloy");

  // A setting changed after provisioning survives a second payment and verification.
  send("PATCH", "/voice-line/settings/" + line.value("id", ""), {{"voiceName", "ash"}});
  // Paying and verifying the same session again must keep the existing subscription, with the same
  // id and the changed voice, rather than create or reset one.
  pay(session);
  EXPECT_TRUE(verify(session));
  const auto again = overview(kNimbusSalesChatbotId)["subscription"];
  EXPECT_EQ(again.value("id", ""), line.value("id", ""));
  EXPECT_EQ(again.value("voiceName", ""), "ash");

  // A bot whose line runs is not sold a second one.
  const auto twice = send("POST", "/voice-line/checkout",
                          {{"tier", "starter"},
                           {"chatbotId", kNimbusSalesChatbotId},
                           {"successUrl", kSuccess},
                           {"cancelUrl", kCanceled}});
  // 409 because the bot already has a running line, even though the tier differs.
  EXPECT_EQ(twice->status, 409);
}

TEST_F(VoiceLineTest, ACheckoutIsRefusedForAnUnknownTierOrAReturnAddressThatIsNoWebPage) {
  // Orbit has no line, so each 400 comes from the tier or the scheme of the success address, not
  // from a conflict.
  for (const auto& [tier, success] : std::vector<std::pair<std::string, std::string>>{
           {"platinum", kSuccess}, {"growth", "javascript:alert(1)"}, {"growth", "file:///x"}}) {
    const auto answer = send("POST", "/voice-line/checkout",
                             {{"tier", tier},
                              {"chatbotId", kOrbitOnboardingChatbotId},
                              {"successUrl", success},
                              {"cancelUrl", kCanceled}});
    EXPECT_EQ(answer->status, 400) << tier << " " << success;
  }
}

TEST_F(VoiceLineTest, BuyingTakesANumberOutOfThePoolAndReleasingPutsItBack) {
  const auto line = overview(kAcmeSupportChatbotId)["subscription"].value("id", "");
  const auto sf = search({{"countryCode", "US"}, {"areaCode", "415"}});
  ASSERT_FALSE(sf.empty());
  for (const auto& number : sf) EXPECT_TRUE(number.starts_with("+1415")) << number;
  // The seeded line holds +14155550101 already.
  EXPECT_EQ(std::find(sf.begin(), sf.end(), "+14155550101"), sf.end());
  // An empty area code behaves exactly like leaving it out, and a country-wide search returns more
  // than one area code alone.
  EXPECT_EQ(search({{"countryCode", "US"}}), search({{"countryCode", "US"}, {"areaCode", ""}}));
  EXPECT_GT(search({{"countryCode", "US"}}).size(), sf.size());

  const json buy = {
      {"voiceLineSubId", line}, {"e164", sf[0]}, {"chatbotId", kAcmeSupportChatbotId}};
  ASSERT_EQ(send("POST", "/voice-line/numbers/buy", buy)->status, 201);
  // Buying the same number twice gives 409.
  EXPECT_EQ(send("POST", "/voice-line/numbers/buy", buy)->status, 409);
  const auto after = search({{"countryCode", "US"}, {"areaCode", "415"}});
  EXPECT_EQ(std::find(after.begin(), after.end(), sf[0]), after.end());

  std::string bought;
  const auto numbers = overview(kAcmeSupportChatbotId)["numbers"];
  for (const auto& number : numbers) {
    if (number.value("e164", "") == sf[0]) bought = number.value("id", "");
  }
  ASSERT_FALSE(bought.empty());
  // Releasing must restore the 415 search to exactly the original list, in the same order, and
  // bring the line back to its two seeded numbers.
  EXPECT_EQ(send("DELETE", "/voice-line/numbers/" + bought)->status, 200);
  EXPECT_EQ(search({{"countryCode", "US"}, {"areaCode", "415"}}), sf);
  EXPECT_EQ(overview(kAcmeSupportChatbotId)["numbers"].size(), 2u);
  // A released number is gone, so a second release gives 404.
  EXPECT_EQ(send("DELETE", "/voice-line/numbers/" + bought)->status, 404);
}

TEST_F(VoiceLineTest, NumberSearchesAndPurchasesRefuseWhatThePoolDoesNotHave) {
  const auto line = overview(kAcmeSupportChatbotId)["subscription"].value("id", "");
  // Area codes must be exactly three digits, and the pool holds no GB numbers.
  for (const auto& body :
       {json{{"countryCode", "US"}, {"areaCode", "4a5"}},
        json{{"countryCode", "US"}, {"areaCode", "4155"}}, json{{"countryCode", "GB"}}}) {
    EXPECT_EQ(send("POST", "/voice-line/numbers/search", body)->status, 400) << body;
  }
  // Buying a number that is not in the pool gives 404, not 409.
  EXPECT_EQ(send("POST", "/voice-line/numbers/buy",
                 {{"voiceLineSubId", line},
                  {"e164", "+19005550100"},
                  {"chatbotId", kAcmeSupportChatbotId}})
                ->status,
            404);
}

TEST_F(VoiceLineTest, SettingsTakeExactlyOneKnownFieldWithAValidValue) {
  const auto line = overview(kAcmeSupportChatbotId)["subscription"].value("id", "");
  const auto patch = [&](const json& body) {
    return send("PATCH", "/voice-line/settings/" + line, body)->status;
  };
  struct Case {
    json body;
    int status;
  };
  // The accepted cases are applied in turn, and each refused case must leave the stored
  // subscription untouched: an empty body, two fields at once, a wrong type, an unlisted voice or
  // mode, an unknown or path-like time zone, or a field such as tier that settings may not change.
  const std::vector<Case> cases = {
      {{{"recordingEnabled", false}}, 200},
      {{{"allowOverage", true}}, 200},
      {{{"voiceName", "verse"}}, 200},
      {{{"appointmentAddressMode", "required"}}, 200},
      {{{"appointmentTimezone", "Europe/Berlin"}}, 200},
      {json::object(), 400},
      {{{"allowOverage", true}, {"recordingEnabled", true}}, 400},
      {{{"allowOverage", "yes"}}, 400},
      {{{"voiceName", "robot"}}, 400},
      {{{"appointmentAddressMode", "sometimes"}}, 400},
      {{{"appointmentTimezone", "Mars/Olympus_Mons"}}, 400},
      {{{"appointmentTimezone", "../../etc/passwd"}}, 400},
      {{{"tier", "business"}}, 400},
  };
  for (const auto& c : cases) EXPECT_EQ(patch(c.body), c.status) << c.body;
  const auto stored = overview(kAcmeSupportChatbotId)["subscription"];
  EXPECT_FALSE(stored.value("recordingEnabled", true));
  EXPECT_TRUE(stored.value("allowOverage", false));
  EXPECT_EQ(stored.value("voiceName", ""), "verse");
  EXPECT_EQ(stored.value("appointmentAddressMode", ""), "required");
  EXPECT_EQ(stored.value("appointmentTimezone", ""), "Europe/Berlin");
  // Only the five accepted patches show up; the tier stays as seeded.
  EXPECT_EQ(stored.value("tier", ""), "growth");

  // A null time zone clears the setting rather than being refused.
  EXPECT_EQ(patch({{"appointmentTimezone", nullptr}}), 200);
  EXPECT_TRUE(overview(kAcmeSupportChatbotId)["subscription"]["appointmentTimezone"].is_null());
}

TEST_F(VoiceLineTest, ACancelledLineRunsToTheEndOfItsPeriod) {
  const auto line = overview(kAcmeSupportChatbotId)["subscription"];
  const auto answer = send("DELETE", "/voice-line/subscription/" + line.value("id", ""));
  ASSERT_EQ(answer->status, 200) << answer->body;
  // Cancelling returns the unchanged period end; the line keeps running until then.
  EXPECT_EQ(jsonOf(answer)["data"].value("currentPeriodEnd", ""),
            line.value("currentPeriodEnd", ""));
  EXPECT_TRUE(overview(kAcmeSupportChatbotId)["subscription"].value("cancelAtPeriodEnd", false));

  // Nineteen days is taken to pass the seeded period end, after which the line no longer appears.
  sandbox_.clock().advance(std::chrono::hours(24 * 19));
  owner_ = sandbox_.signIn("owner@example.com").accessToken;  // the old token has expired
  EXPECT_EQ(send("GET", std::string("/voice-line/overview/") + kAcmeSupportChatbotId)->status, 404);
}

TEST_F(VoiceLineTest, PreviewsAreWaveFilesOfTheListedVoicesOnly) {
  // An unlisted name, an empty name, a name carrying an option once URL-decoded, and a bare option
  // are all refused before anything is spoken.
  for (const char* refused : {"robot", "", "alloy%20--version", "-v"}) {
    EXPECT_EQ(send("GET", std::string("/voice-line/voice-preview?voice=") + refused)->status, 400)
        << refused;
  }
  const auto alloy = send("GET", "/voice-line/voice-preview?voice=alloy");
  ASSERT_EQ(alloy->status, 200);
  EXPECT_EQ(alloy->get_header_value("Content-Type"), "audio/wav");
  EXPECT_EQ(alloy->body.substr(0, 4), "RIFF");
  const auto marin = send("GET", "/voice-line/voice-preview?voice=marin");
  // Different voices must yield different audio.
  EXPECT_NE(marin->body, alloy->body);
}

TEST(VoicePreviews, EachVoiceIsSpokenOnceWithItsOwnArgumentsAndNoShell) {
  std::vector<std::vector<std::string>> runs;
  // The fake runner records each argv and returns a WAV image whose two length fields are
  // placeholders.
  VoicePreviews previews([&](const std::vector<std::string>& argv) {
    runs.push_back(argv);
    return std::optional<std::string>(
        "RIFF\xff\xff\xff\x7fWAVEdata\xff\xff\xff\x7f"
        "ab");
  });
  const auto* ash = findLineVoice("ash");
  const auto* echo = findLineVoice("echo");
  const auto first = previews.sample(*ash);
  // The same voice sampled twice returns the same bytes, and the runner runs only twice for three
  // samples, so each voice is spoken once and then cached.
  EXPECT_EQ(previews.sample(*ash), first);
  previews.sample(*echo);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0][0], "espeak-ng");
  // The voice argument sits at index 3.
  EXPECT_EQ(runs[0][3], "en-gb+m1");
  EXPECT_NE(runs[0], runs[1]);
  // The sentence follows "--", so it is never taken for an option.
  EXPECT_EQ(runs[0][runs[0].size() - 2], "--");
  // The placeholder lengths are set from the bytes written.
  EXPECT_EQ(first->substr(4, 4), std::string("\x0e\0\0\0", 4));
  // The canned image is 22 bytes, so the RIFF size becomes 22 − 8 = 14 and the data size becomes 2
  // for "ab", both little-endian.
  EXPECT_EQ(first->substr(16, 4), std::string("\x02\0\0\0", 4));
}

// No two catalog voices may share the same voice, pitch and speed, so each preview sounds
// different.
TEST(VoicePreviews, TheTenVoicesSoundDifferent) {
  std::set<std::tuple<std::string_view, int, int>> sounds;
  for (const auto& voice : lineVoices()) {
    sounds.insert({voice.espeakVoice, voice.pitch, voice.wordsPerMinute});
  }
  EXPECT_EQ(lineVoices().size(), 10u);
  EXPECT_EQ(sounds.size(), 10u);
}

}  // namespace
}  // namespace palvinor::sandbox::testing
