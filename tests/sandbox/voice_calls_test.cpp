/*
 * Tests the voice-line routes against the demo data of a running sandbox: paged call lists,
 * appointment lists by view and page, edits that are refused whole or saved field by field, the
 * CSV export and its formula defusing, and the refusal of team members. The fixture signs in the
 * demo owner. Its helpers fetch a route, check for 200 and return the data, and look up single
 * appointments from the full list. Two store-level tests run on their own in-memory databases.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/iso_time.hpp"
#include "db/database.hpp"
#include "support/test_sandbox.hpp"
#include "voicecalls/appointment_csv.hpp"
#include "voicecalls/voice_call_store.hpp"

namespace palvinor::sandbox::testing {
namespace {

using nlohmann::json;

// The test clock stands at 2026-01-01T00:00Z, which is still Dec 31 in the demo account's
// New York: its six appointments of "today" are all behind it.
class VoiceCalls : public ::testing::Test {
 protected:
  void SetUp() override { token_ = sandbox_.signIn("owner@example.com").accessToken; }

  // An empty token means the owner's token from SetUp.
  httplib::Result get(const std::string& path, const std::string& token = "") {
    return sandbox_.get(path, bearer(token.empty() ? token_ : token));
  }

  // Reports the path and body on any answer other than 200, then returns the response's data
  // object.
  json data(const std::string& path) {
    auto result = get(path);
    EXPECT_EQ(result->status, 200) << path << " " << result->body;
    return jsonOf(result)["data"];
  }

  httplib::Result patch(const std::string& id, const std::string& body) {
    return sandbox_.client().Patch("/voice-line/appointments/" + id, bearer(token_), body,
                                   "application/json");
  }

  // The query goes after '?'; an empty query leaves the route's defaults in force.
  json appointments(const std::string& query) {
    return data("/voice-line/appointments/" + kDemoChatbot + "?" + query);
  }

  // Copies, so the loops below do not walk a temporary that is already gone.
  json allAppointments() { return appointments("view=all&take=100")["appointments"]; }

  // A missing id fails the test and returns null, which no real appointment equals.
  json appointmentWith(const std::string& id) {
    for (const auto& a : allAppointments()) {
      if (a["id"] == id) return a;
    }
    ADD_FAILURE() << "no appointment " << id;
    return {};
  }

  // The first appointment of the list with an address the server placed on the map.
  json mappedAppointment() {
    for (const auto& a : allAppointments()) {
      if (a.contains("addressLat")) return a;
    }
    ADD_FAILURE() << "no appointment with coordinates";
    return {};
  }

  TestSandbox sandbox_;
  std::string token_;
};

// Collects one string field from each item, so the tests can check the order.
std::vector<std::string> times(const json& list, const char* field) {
  std::vector<std::string> out;
  for (const auto& item : list) out.push_back(item[field]);
  return out;
}

TEST_F(VoiceCalls, PagesCallsNewestFirstWithTheTotal) {
  const auto first = data("/voice-line/calls/" + kDemoChatbot + "?take=100&skip=0");
  // 320 calls in all; with 100 per page, the page at skip 300 holds 20.
  EXPECT_EQ(first["total"], 320);
  ASSERT_EQ(first["calls"].size(), 100u);
  const auto started = times(first["calls"], "startedAt");
  // The list read backwards is ascending, so the page runs newest first.
  EXPECT_TRUE(std::is_sorted(started.rbegin(), started.rend()));

  const auto next = data("/voice-line/calls/" + kDemoChatbot + "?take=100&skip=100");
  // The next page starts before the last call of the first page, so the pages do not overlap.
  EXPECT_LT(next["calls"][0]["startedAt"].get<std::string>(), started.back());
  EXPECT_EQ(data("/voice-line/calls/" + kDemoChatbot + "?take=100&skip=300")["calls"].size(), 20u);
  // Without paging the list's own page; a greedy take is held to a hundred.
  EXPECT_EQ(data("/voice-line/calls/" + kDemoChatbot)["calls"].size(), 25u);
  // take=5000 is not refused, only held to 100.
  EXPECT_EQ(data("/voice-line/calls/" + kDemoChatbot + "?take=5000")["calls"].size(), 100u);

  // What the calls export must cope with is in the demo: a quoted end reason, consent
  // unknown, a call without transcript.
  const auto all = data("/voice-line/calls/" + kDemoChatbot + "?take=100&skip=0")["calls"];
  // Only the first 100 calls are searched, so the cases named above must be among the newest
  // hundred.
  const auto has = [&](auto predicate) { return std::ranges::any_of(all, predicate); };
  EXPECT_TRUE(
      has([](const json& c) { return c.value("endReason", "").find('"') != std::string::npos; }));
  EXPECT_TRUE(has([](const json& c) { return !c.contains("recordingConsent"); }));
  EXPECT_TRUE(has([](const json& c) { return !c.contains("transcript"); }));
  EXPECT_TRUE(
      has([](const json& c) { return c["fromE164"].get<std::string>().starts_with("+44"); }));
}

TEST_F(VoiceCalls, RefusesPagingThatIsNotAWholeNumber) {
  // Zero, negatives, words, fractions, empty values and exponent notation are all refused on both
  // lists.
  for (const char* query :
       {"take=0", "take=-3", "take=ten", "take=2.5", "take=", "skip=-1", "skip=1e2"}) {
    for (const char* list : {"/voice-line/calls/", "/voice-line/appointments/"}) {
      EXPECT_EQ(get(std::string(list) + kDemoChatbot + "?" + query)->status, 400) << list << query;
    }
  }
  // An unknown view also gets 400.
  EXPECT_EQ(get("/voice-line/appointments/" + kDemoChatbot + "?view=later")->status, 400);
}

TEST_F(VoiceCalls, ListsAppointmentsByViewAndPage) {
  const auto today = appointments("view=today");
  EXPECT_EQ(today["total"], 6);
  EXPECT_EQ(today["enabled"], true);
  const auto todayTimes = times(today["appointments"], "scheduledAt");
  EXPECT_TRUE(std::ranges::is_sorted(todayTimes));
  // Dec 31 in New York runs from 05:00Z to 05:00Z the next day.
  for (const auto& at : todayTimes) {
    EXPECT_GE(at, "2025-12-31T05:00:00.000Z");
    EXPECT_LT(at, "2026-01-01T05:00:00.000Z");
  }

  const auto upcoming = appointments("view=upcoming&take=100");
  // 33 appointments lie at or after the clock's time.
  EXPECT_EQ(upcoming["total"], 33);
  const auto upcomingTimes = times(upcoming["appointments"], "scheduledAt");
  EXPECT_TRUE(std::ranges::is_sorted(upcomingTimes));
  EXPECT_GE(upcomingTimes.front(), "2026-01-01T00:00:00.000Z");
  // Upcoming is what the page opens on.
  EXPECT_EQ(appointments("")["total"], 33);

  // 73 in all: the third page of 25 starts at 50 and holds 73 − 50 = 23.
  const auto third = appointments("view=all&take=25&skip=50");
  EXPECT_EQ(third["total"], 73);
  ASSERT_EQ(third["appointments"].size(), 23u);
  const auto second = appointments("view=all&take=25&skip=25");
  // The second page's last entry is later than the third page's first, so the all view runs newest
  // first, unlike today and upcoming.
  EXPECT_GT(second["appointments"][24]["scheduledAt"].get<std::string>(),
            third["appointments"][0]["scheduledAt"].get<std::string>());

  std::set<std::string> statuses;
  int unverified = 0, withoutAddress = 0, mapped = 0;
  for (const auto& a : allAppointments()) {
    statuses.insert(a["status"]);
    // A missing addressVerified counts as verified; only an explicit false is counted here.
    unverified += a.value("addressVerified", true) ? 0 : 1;
    withoutAddress += a["customerAddress"].is_null() ? 1 : 0;
    mapped += a.contains("addressLat") ? 1 : 0;
  }
  // The demo uses at least these four statuses; includes needs both sets sorted, which std::set
  // guarantees.
  EXPECT_TRUE(std::ranges::includes(
      statuses, std::set<std::string>{"booked", "canceled", "completed", "confirmed"}));
  EXPECT_GT(unverified, 0);
  EXPECT_GT(withoutAddress, 0);
  EXPECT_GT(mapped, 0);
}

TEST_F(VoiceCalls, RefusesAnEditThatBreaksARuleAndKeepsTheAppointment) {
  // An appointment with coordinates, so the test also shows that refused edits leave those
  // untouched.
  const auto before = mappedAppointment();
  const std::string id = before["id"];
  // Each body breaks one rule. The chatbotId case also sends a valid notes change, and the
  // unchanged appointment below shows that no part of a refused edit is saved. A time with an
  // explicit offset is refused like text that is not a date.
  const struct {
    std::string body;
    std::string message;
  } cases[] = {
      {R"({"status":"done"})",
       "status must be one of the following values: booked, confirmed, canceled, completed"},
      {R"({"durationMinutes":4})", "durationMinutes must not be less than 5"},
      {R"({"durationMinutes":"30"})", "durationMinutes must be an integer number"},
      {R"({"scheduledAt":"next tuesday"})", "scheduledAt must be a valid ISO 8601 date string"},
      {R"({"scheduledAt":"2026-02-03T10:00:00+02:00"})",
       "scheduledAt must be a valid ISO 8601 date string"},
      {R"({"customerName":null})", "customerName must be a string"},
      {R"({"chatbotId":"6650a1f0c2d4e8a1b3c5d702","notes":"moved"})",
       "property chatbotId should not exist"},
      {R"({})", "No changes to save"},
  };
  for (const auto& c : cases) {
    auto result = patch(id, c.body);
    EXPECT_EQ(result->status, 400) << c.body;
    const auto message = jsonOf(result)["message"];
    // The message comes either as a list or as a single string; for a list, the first entry is
    // compared.
    EXPECT_EQ(message.is_array() ? message[0] : message, c.message) << c.body;
  }
  EXPECT_EQ(appointmentWith(id), before);
  // An id of valid form that matches no appointment gets 404.
  EXPECT_EQ(patch("5a0000000000000000000000", R"({"notes":"x"})")->status, 404);
}

TEST_F(VoiceCalls, SavesOnlyTheFieldsSent) {
  const auto before = mappedAppointment();
  const std::string id = before["id"];

  // An explicit null clears the notes, and the scheduled time is stored with milliseconds, as the
  // expected value below shows.
  ASSERT_EQ(patch(id, R"({"notes":null,"durationMinutes":45,"scheduledAt":"2026-01-05T15:30:00Z"})")
                ->status,
            200);
  // Every field that was not sent must keep its value from before the edit.
  auto expected = before;
  expected["notes"] = nullptr;
  expected["durationMinutes"] = 45;
  expected["scheduledAt"] = "2026-01-05T15:30:00.000Z";
  EXPECT_EQ(appointmentWith(id), expected);

  // A new address is the caller's text only: the old one's place and confirmation go.
  ASSERT_EQ(patch(id, R"({"customerAddress":"9 Pier Rd, Sausalito"})")->status, 200);
  auto moved = appointmentWith(id);
  EXPECT_EQ(moved["customerAddress"], "9 Pier Rd, Sausalito");
  EXPECT_EQ(moved["addressVerified"], false);
  // addressVerified becomes false, and the canonical form and coordinates are dropped.
  EXPECT_FALSE(moved.contains("addressCanonical") || moved.contains("addressLat"));

  ASSERT_EQ(patch(id, R"({"customerAddress":null})")->status, 200);
  const auto cleared = appointmentWith(id);
  EXPECT_TRUE(cleared["customerAddress"].is_null());
  // Clearing the address also removes its verification flag, while other fields such as the name
  // are kept.
  EXPECT_FALSE(cleared.contains("addressVerified") || cleared.contains("addressCanonical"));
  EXPECT_EQ(cleared["customerName"], before["customerName"]);
}

TEST_F(VoiceCalls, ExportsAViewAsCsvThatSpreadsheetsDoNotRun) {
  const auto first = appointments("view=today")["appointments"][0];
  const std::string id = first["id"];
  // The values start with '=', '+' and '@', and the notes contain quotes and a comma; clearing the
  // address leaves two empty cells in the row.
  ASSERT_EQ(patch(id, R"json({"customerName":"=HYPERLINK(\"http://x\")",)json"
                      R"json("customerPhone":"+12125550100","serviceType":"@SUM(A1)",)json"
                      R"json("notes":"Ring twice, then \"knock\"","customerAddress":null})json")
                ->status,
            200);
  auto result = get("/voice-line/appointments/" + kDemoChatbot + "/export.csv?view=today");
  ASSERT_EQ(result->status, 200);
  EXPECT_EQ(result->get_header_value("Content-Type"), "text/csv; charset=utf-8");
  const auto& csv = result->body;
  // The header row ends with CRLF.
  EXPECT_TRUE(
      csv.starts_with("Scheduled at,Duration (min),Customer name,Phone,Service type,"
                      "Address,Address verified,Status,Notes\r\n"));
  // A cell containing a quote or comma is wrapped in quotes with its inner quotes doubled;
  // formula-like cells get a leading apostrophe before quoting, and the cleared address and its
  // flag leave two empty cells.
  EXPECT_NE(
      csv.find(first["scheduledAt"].get<std::string>() + "," +
               std::to_string(first["durationMinutes"].get<int>()) +
               ",\"'=HYPERLINK(\"\"http://x\"\")\",'+12125550100,'@SUM(A1),,," +
               first["status"].get<std::string>() + ",\"Ring twice, then \"\"knock\"\"\"\r\n"),
      std::string::npos)
      << csv;
  // Seven line ends: the header plus today's six appointments.
  EXPECT_EQ(std::ranges::count(csv, '\n'), 7);
}

TEST(AppointmentCsv, DefusesOnlyCellsThatStartLikeAFormula) {
  const struct {
    std::string in, out;
  } cases[] = {{"=1+2", "'=1+2"}, {"+1415", "'+1415"}, {"-2", "'-2"},
               {"@A1", "'@A1"},   {"a=b", "a=b"},      {"", ""},
               {" =x", " =x"},    {"'=x", "'=x"}};
  // A leading '=', '+', '-' or '@' gets an apostrophe; an empty cell, a leading space and an
  // existing apostrophe are left alone.
  for (const auto& c : cases) EXPECT_EQ(inertCell(c.in), c.out) << c.in;
}

TEST_F(VoiceCalls, TeamMembersAreRefusedEvenForTheirOwnBot) {
  // A member of the same account, not its owner.
  const auto member = sandbox_.signIn("member@example.com").accessToken;
  const std::string id = appointments("view=all")["appointments"][0]["id"];
  for (const std::string& path :
       {"/voice-line/calls/" + kDemoChatbot, "/voice-line/appointments/" + kDemoChatbot,
        "/voice-line/appointments/" + kDemoChatbot + "/export.csv?view=all"}) {
    // Each read route, the export included, refuses the member with 403.
    EXPECT_EQ(get(path, member)->status, 403) << path;
  }
  auto result = sandbox_.client().Patch("/voice-line/appointments/" + id, bearer(member),
                                        R"({"notes":"x"})", "application/json");
  EXPECT_EQ(result->status, 403);
}

TEST(VoiceCallStore, SumsAPeriodInWholeMinutesAndShowsTheLatestFive) {
  Database db(":memory:");
  VoiceCallStore store(db);
  // Seven calls of 61 s each, for one bot, on consecutive days.
  for (int n = 1; n <= 7; ++n) {
    store.insertIfAbsent(VoiceCall{.id = "call-" + std::to_string(n),
                                   .chatbotId = "bot",
                                   .fromE164 = "+12125550101",
                                   .toE164 = "+14155550100",
                                   .startedAt = "2026-01-0" + std::to_string(n) + "T10:00:00.000Z",
                                   .durationSec = 61});
  }
  // Another bot's call falls inside the period and must not be counted.
  store.insertIfAbsent(VoiceCall{.id = "other",
                                 .chatbotId = "other-bot",
                                 .startedAt = "2026-01-05T10:00:00.000Z",
                                 .durationSec = 600});
  // The period starts on the third day, so calls 3 to 7 count: five in all.
  const auto period = store.periodCalls("bot", "2026-01-03T00:00:00.000Z");
  EXPECT_EQ(period["totalCalls"], 5);
  // 5 × 61 s is 305 s: six minutes begun.
  EXPECT_EQ(period["usedMinutes"], 6);
  ASSERT_EQ(period["recentCalls"].size(), 5u);
  // The most recent call comes first.
  EXPECT_EQ(period["recentCalls"][0]["id"], "call-7");
  // A period that starts after every call counts nothing.
  EXPECT_EQ(store.periodCalls("bot", "2026-02-01T00:00:00.000Z")["usedMinutes"], 0);
}

}  // namespace
}  // namespace palvinor::sandbox::testing
