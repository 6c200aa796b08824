/*
 * Seeds the demo account's visitor chats for three bots in the demo time zone, day by day from
 * about two years ago up to now. For each bot the answers are composed once. A seeded minstd_rand
 * then decides which days have chats, how many, at what local time and how many rounds each has.
 * Records get ids from counters that run across all bots in a fixed order, and every chat is added
 * inside one db.transaction call.
 */
#include "analytics/demo_activity.hpp"

#include <date/tz.h>

#include <array>
#include <map>
#include <random>
#include <string>

#include "analytics/period_calendar.hpp"
#include "conversations/reply_composer.hpp"
#include "core/ids.hpp"
#include "core/iso_time.hpp"
#include "seed/areas.hpp"
#include "seed/demo_accounts.hpp"
#include "seed/demo_chatbots.hpp"

namespace palvinor::sandbox {
namespace {

using std::chrono::minutes;
using std::chrono::seconds;

constexpr const char* kDemoTimeZone = "America/New_York";

// Two years and a little: this year is compared with as much of the year before.
constexpr int kHistoryDays = 740;
// Every day of the last week has chats, so "This Week" has no gaps.
constexpr int kDailyDays = 9;
// At most this many of today's chats, so the seeded pinned and shared chats stay near the
// top of the inbox.
constexpr int kMaxChatsToday = 5;

struct Exchange {
  const char* question;
  const char* answer;
};

struct ActiveBot {
  const char* chatbotId;
  int mostChatsPerDay;
  std::array<Exchange, 4> exchanges;
};

// Order matters: bots are seeded in this order, and the id counters continue from one bot into the
// next.
const std::array<ActiveBot, 3>& activeBots() {
  static const std::array<ActiveBot, 3> bots = {{
      {kAcmeSupportChatbotId,
       4,
       {{{"Where is my order?",
          "You can follow it from the tracking link in your confirmation e-mail."},
         {"Can I change my delivery address?",
          "Yes, until the order ships: open it under My orders."},
         {"How do I reset my password?", "Use “Forgot password” on the sign-in page."},
         {"Do you price match?", "We match our own site’s price within 14 days of purchase."}}}},
      {kNimbusSalesChatbotId,
       2,
       {{{"Which plan fits a team of ten?", "The Team plan covers up to 15 seats."},
         {"Can we pay yearly?", "Yes, yearly billing saves two months."},
         {"Do you offer a demo?", "Yes, pick a time on our demo page."},
         {"Is single sign-on included?", "Single sign-on comes with the Business plan."}}}},
      {kHarborHrChatbotId,
       2,
       {{{"When is payday?", "Salaries are paid on the last working day of the month."},
         {"How do I book leave?", "Request it in the HR portal under Time off."},
         {"Who do I ask about benefits?", "The benefits team answers at the HR desk."},
         {"Can I work from home?", "Up to two days a week, agreed with your manager."}}}},
  }};
  return bots;
}

// Busier in the afternoon, quiet at night.
int visitorHour(std::minstd_rand& random) {
  // Because an index is drawn uniformly, repeated hours are likelier. 10, 14 and 15 each appear
  // twice, and no chat starts before 08:00 or after 22:59 local time.
  static constexpr std::array<int, 16> kHours = {8,  9,  10, 10, 11, 12, 13, 14,
                                                 14, 15, 15, 16, 17, 19, 20, 22};
  return kHours[random() % kHours.size()];
}

}  // namespace

void seedDemoActivity(Database& db, ConversationStore& conversations, KnowledgeStore& knowledge,
                      AccountSettings& settings, TimePoint now) {
  const std::string accountId = kDemoOwner.id();
  // An account that already chose a zone keeps it. If the stored name isn't in the zone database,
  // nothing is seeded.
  settings.setTimeZoneIfUnset(accountId, kDemoTimeZone);
  const auto* zone = findTimeZone(settings.timeZone(accountId));
  if (zone == nullptr) return;
  // Today is the local date in that zone, so days begin at local midnight as the dashboard counts
  // them.
  const auto today = date::floor<date::days>(zone->to_local(std::chrono::floor<seconds>(now)));

  db.transaction([&] {
    // These counters span all three bots, so each record's id depends on its place in the whole
    // run.
    std::uint32_t chatNumber = 0;
    std::uint32_t messageNumber = 0;
    for (const auto& bot : activeBots()) {
      // Each question's answer, composed once from the bot's knowledge.
      const auto passages = knowledge.passages(bot.chatbotId);
      // Keyed by the question's pointer, not its text. The lookups below use the same pointers
      // from bot.exchanges, so they find their entries.
      std::map<const char*, ComposedReply> replies;
      for (const auto& exchange : bot.exchanges) {
        auto reply = composeReply(exchange.question, passages);
        // When the knowledge yields no citations, the fixed answer is stored with an empty
        // citation list.
        if (reply.citations.empty()) reply = {exchange.answer, nlohmann::json::array()};
        replies.emplace(exchange.question, std::move(reply));
      }
      // Seeded from the bot's busiest count, so every run repeats. The two bots with 2 get the
      // same seed and therefore the same pattern of days and times.
      std::minstd_rand random(static_cast<std::uint32_t>(bot.mostChatsPerDay * 7919));
      int chatsToday = 0;
      for (int back = kHistoryDays; back >= 0; --back) {
        const auto day = today - date::days(back);
        // Older days: about three in five have chats.
        const bool active = back < kDailyDays || random() % 5 < 3;
        // Between 1 and mostChatsPerDay chats, for example 1 to 4 for the support bot.
        const int chats = active ? static_cast<int>(1 + random() % bot.mostChatsPerDay) : 0;
        for (int i = 0; i < chats; ++i) {
          const auto local = date::local_seconds(day) + std::chrono::hours(visitorHour(random)) +
                             minutes(random() % 60);
          // A local time that a daylight-saving change skips or repeats maps to its earliest real
          // moment.
          auto at = std::chrono::time_point_cast<TimePoint::duration>(
              zone->to_sys(local, date::choose::earliest));
          const int rounds = static_cast<int>(1 + random() % 2);
          // A chat is dropped when it would start within rounds × 2 minutes of now, or when today
          // already has kMaxChatsToday chats. Its random draws are still used, but it takes no id.
          if (at + minutes(rounds * 2) >= now || (back == 0 && chatsToday >= kMaxChatsToday)) {
            continue;
          }
          if (back == 0) ++chatsToday;
          // Ids count the same way on every run, so a database seeded before keeps its records.
          const NewConversation chat{stableId(seed_area::kActivityChats, ++chatNumber),
                                     bot.chatbotId,
                                     "",
                                     toIsoUtc(at),
                                     std::nullopt,
                                     "US",
                                     "en"};
          std::vector<NewMessage> transcript;
          for (int r = 0; r < rounds; ++r) {
            // Questions rotate through the four exchanges, so a chat's second round asks the next
            // question.
            const auto& exchange = bot.exchanges[(i + r) % bot.exchanges.size()];
            transcript.push_back({stableId(seed_area::kActivityMessages, ++messageNumber), chat.id,
                                  exchange.question, true, nlohmann::json::array(), toIsoUtc(at)});
            // The answer comes 20 to 79 seconds after the question, and the next question 30 to
            // 119 seconds after that answer.
            at += seconds(20 + random() % 60);
            const auto& reply = replies.at(exchange.question);
            transcript.push_back({stableId(seed_area::kActivityMessages, ++messageNumber), chat.id,
                                  reply.text, false, reply.citations, toIsoUtc(at)});
            at += seconds(30 + random() % 90);
          }
          conversations.addTranscript(chat, transcript);
        }
      }
    }
  });
}

}  // namespace palvinor::sandbox
