/*
 * Fills the large demo account with repeatable bulk data: an owner, a Growth plan, two bots, and
 * thousands of conversations, leads and documents, sized by a LargeSeedScale. seedLargeAccount
 * builds a LargeSeedTarget and, inside one database transaction, inserts the owner, plan and bots,
 * runs the conversation, lead and document seeders, and finally runs each extra area passed in.
 * Row text comes from fixed lists indexed by the row number through pick, and ids come from
 * stableId in dedicated seed areas, so the same now and scale reproduce the same rows. Each seeder
 * compiles its INSERT statements once and reruns them for every row.
 */
#include "seed/large_seed.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <string_view>

#include "chatbots/ai_models.hpp"
#include "core/ids.hpp"
#include "core/iso_time.hpp"
#include "core/user.hpp"
#include "seed/areas.hpp"

namespace palvinor::sandbox {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

// Records vary by their number through these lists, so lists, searches and
// transcripts look like real traffic while the rows stay the same every run.
constexpr std::array kTopics{"my order",        "a refund",         "the delivery date",
                             "my invoice",      "a damaged item",   "changing my address",
                             "the warranty",    "a missing parcel", "my subscription",
                             "a discount code", "the return label", "store opening hours"};
// Holds six answers, and pick wraps any number into range, so the answer for n = 7 repeats the one
// for n = 1.
constexpr std::array kAnswers{
    "I can help with that. Could you share your order number so I can look it up?",
    "Refunds reach your card within 5–7 business days after we receive the item.",
    "Standard delivery takes 2–4 business days; express arrives the next day.",
    "You can download every invoice from Account → Orders, or I can e-mail it to you.",
    "I’m sorry about that! Please send a photo and we’ll ship a replacement today.",
    "Sure — the new address applies to orders that have not been packed yet."};
constexpr std::array kFirstNames{"Ava",  "Noah", "Mia",   "Liam", "Zoe",   "Omar",  "Lena",
                                 "Ivan", "Sara", "Kenji", "Ines", "Diego", "Priya", "Tom"};
constexpr std::array kLastNames{"Garcia", "Chen",  "Okafor", "Müller", "Rossi",  "Haddad",
                                "Novak",  "Silva", "Tanaka", "Dubois", "Larsen", "Kowalski"};
constexpr std::array kCountries{"US", "GB", "DE", "FR", "IN", "BR", "JP", "CA"};
// Kept the same length as kCountries, so a given n always pairs a country with the language at the
// same index (n = 5 gives BR with pt).
constexpr std::array kLanguages{"en", "en", "de", "fr", "en", "pt", "ja", "en"};
constexpr std::array kDocumentKinds{"pdf", "docx", "txt"};

template <typename List>
auto pick(const List& list, int n) {
  // Wraps a non-negative n into the list by modulo: n = 13 on the twelve topics gives index 1, "a
  // refund". Every caller here passes n ≥ 0.
  return list[static_cast<std::size_t>(n) % list.size()];
}

std::string question(int n) {
  return std::string("Hi, I have a question about ") + pick(kTopics, n) + ".";
}

// Shorthand for stableId that takes the loops' int counters.
std::string id(std::uint8_t area, int n) { return stableId(area, static_cast<std::uint32_t>(n)); }

// Conversation n of `bot`: created `step` × n before now, newest first.
struct ConversationRows {
  RepeatedStatement conversation;
  RepeatedStatement message;
  // Keeps counting across every add call on this object, so message ids stay unique across all
  // conversations written through one ConversationRows.
  int nextMessage = 1;

  explicit ConversationRows(Database& db)
      : conversation(
            db,
            "INSERT INTO conversations (id, chatbot_id, user_id, title, country, language, "
            "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        message(db,
                "INSERT INTO conversation_messages (id, conversation_id, content, is_from_user, "
                "citations, created_at, seq) VALUES (?, ?, ?, ?, '[]', ?, ?)") {}

  // Alternating visitor questions and bot answers, `apart` from each other.
  void add(const std::string& conversationId, const std::string& bot, const std::string& userId,
           int n, TimePoint created, int messages, seconds apart) {
    // Time of the final message, stored as updated_at. Two messages a minute apart give created +
    // 1 min, and the max keeps zero messages at created.
    const auto last = created + apart * std::max(messages - 1, 0);
    conversation.run({conversationId, bot, userId, question(n), pick(kCountries, n),
                      pick(kLanguages, n), toIsoUtc(created), toIsoUtc(last)});
    for (int m = 0; m < messages; ++m) {
      // Even positions are the visitor and odd ones the bot, so each exchange shares the index n +
      // m/2: m = 0 and 1 use n, while m = 2 and 3 use n + 1.
      const bool fromUser = m % 2 == 0;
      // seq is 1-based, and each message comes `apart` after the previous one.
      message.run({id(seed_area::kLargeMessages, nextMessage++), conversationId,
                   fromUser ? question(n + m / 2) : std::string(pick(kAnswers, n + m / 2)),
                   fromUser, toIsoUtc(created + apart * m), m + 1});
    }
  }
};

void seedConversations(const LargeSeedTarget& t) {
  ConversationRows rows(t.db);
  // The newest conversation is the long transcript, a message a second; the
  // rest a minute apart, one every half hour before it. All of it is past.
  const auto newest = t.now - hours(2);
  for (int n = 1; n <= t.scale.conversations; ++n) {
    const bool isLong = n == 1;
    // Conversation n starts 30 minutes before conversation n − 1, so a time-sorted inbox shows n =
    // 1 on top.
    rows.add(id(seed_area::kLargeConversations, n), t.supportBotId, t.ownerId, n,
             newest - minutes(30) * (n - 1), isLong ? t.scale.longConversationMessages : 2,
             isLong ? seconds(1) : minutes(1));
  }
  for (int n = 1; n <= t.scale.chatLogRecords; ++n) {
    // Numbered after the support conversations so the two bots' ids do not collide in the same
    // seed area. Visitor ids cycle through 997 values, so one visitor owns many conversations (n =
    // 1 and n = 998 share visitor-1).
    rows.add(id(seed_area::kLargeConversations, t.scale.conversations + n), t.logsBotId,
             "visitor-" + std::to_string(n % 997), n, t.now - minutes(20) * n, 2, minutes(1));
  }
}

void seedLeads(const LargeSeedTarget& t) {
  RepeatedStatement lead(t.db,
                         "INSERT INTO leads (id, chatbot_id, name, email, phone_country_code, "
                         "phone_number, message, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
  for (int n = 1; n <= t.scale.leads; ++n) {
    const std::string first = pick(kFirstNames, n);
    // n / 3 moves the surname at a slower pace than the first name, so name pairs do not repeat
    // with the shorter list's period.
    const std::string last = pick(kLastNames, n / 3);
    std::string email = first + "." + std::to_string(n) + "@example.net";
    std::transform(email.begin(), email.end(), email.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Every third lead has no phone and every fourth carries a message; the missing values are SQL
    // NULL. For example, n = 12 has a message but no phone, and n = 1 gets phone 4155551001.
    const bool withPhone = n % 3 != 0;
    lead.run({id(seed_area::kLargeLeads, n), t.supportBotId, first + " " + last, email,
              withPhone ? SqlParam("+1") : SqlParam(nullptr),
              withPhone ? SqlParam("415555" + std::to_string(1000 + n % 9000)) : SqlParam(nullptr),
              n % 4 == 0 ? SqlParam(question(n)) : SqlParam(nullptr),
              toIsoUtc(t.now - minutes(45) * n)});
  }
}

void seedDocuments(const LargeSeedTarget& t) {
  RepeatedStatement item(t.db,
                         "INSERT INTO knowledge_items (id, chatbot_id, kind, title, source, body, "
                         "created_at) VALUES (?, ?, 'document', ?, ?, '', ?)");
  RepeatedStatement page(t.db,
                         "INSERT INTO knowledge_pages (item_id, page, text) VALUES (?, 1, ?)");
  for (int n = 1; n <= t.scale.documents; ++n) {
    const auto itemId = id(seed_area::kLargeDocuments, n);
    // n = 1 gives "Handbook 1 – a refund.docx".
    const std::string name = std::string("Handbook ") + std::to_string(n) + " – " +
                             pick(kTopics, n) + "." + pick(kDocumentKinds, n);
    item.run({itemId, t.supportBotId, name, "s3://palvinor-sandbox/large/" + itemId,
              toIsoUtc(t.now - hours(3) * n)});
    // Each document gets one page whose text repeats its topic plus a canned answer, so a search
    // of page text finds the same topic words as the title.
    page.run({itemId, std::string("About ") + pick(kTopics, n) + ". " + pick(kAnswers, n)});
  }
}

Chatbot largeBot(const std::string& botId, const std::string& ownerId, const char* name,
                 const char* description, TimePoint created) {
  Chatbot bot;
  bot.id = botId;
  bot.accountId = ownerId;
  bot.name = name;
  bot.description = description;
  // Fixed figures, so both bots show the same usage: 31250 against a limit of 50000.
  bot.chatLimit = 50000;
  bot.messagesUsed = 31250;
  // Takes the first entry of aiModels(); at throws if that list is empty.
  bot.aiModelId = aiModels().at(0).id;
  bot.createdAt = bot.updatedAt = toIsoUtc(created);
  return bot;
}

}  // namespace

LargeSeedScale LargeSeedScale::scaledBy(double factor) const {
  // Truncates toward zero and then clamps to 1, so no figure ends at zero: 10000 × 0.001 is 10,
  // while 1000 × 0.0001 gives 0.1 and becomes 1.
  auto times = [factor](int figure) { return std::max(1, static_cast<int>(figure * factor)); };
  // Braced initialisation follows the field order of LargeSeedScale, so this list must keep that
  // order.
  return {times(conversations),  times(longConversationMessages),
          times(chatLogRecords), times(leads),
          times(documents),      times(calls)};
}

// Numbers 1 to 3 of the large-account seed area keep the owner and the two bots apart.
std::string largeOwnerId() { return stableId(seed_area::kLargeAccount, 1); }
std::string largeSupportBotId() { return stableId(seed_area::kLargeAccount, 2); }
std::string largeLogsBotId() { return stableId(seed_area::kLargeAccount, 3); }

void seedLargeAccount(const SeedContext& context, Database& db, const LargeSeedScale& scale,
                      const std::vector<LargeSeedArea>& moreAreas) {
  // The owner's presence stands for the whole account, which is written in a single transaction,
  // so a database seeded before returns here untouched.
  if (context.users.findById(largeOwnerId())) return;
  // About 400 days back, which keeps the owner and bots older than every record at full scale; the
  // oldest are leads, about 312 days back.
  const auto created = context.now - hours(24 * 400);

  User owner;
  owner.id = owner.accountId = largeOwnerId();
  owner.email = kLargeOwnerEmail;
  owner.type = user_type::kBusinessOwner;
  owner.role = "owner";
  owner.firstName = "Lars";
  owner.lastName = "Grossmann";
  owner.createdAt = owner.updatedAt = toIsoUtc(created);

  // The account spends from 100000 credits.
  const auto plan = demoGrowthPlan(owner.id, context.now, 100000);

  const LargeSeedTarget target{db,          owner.id, largeSupportBotId(), largeLogsBotId(),
                               context.now, scale};
  // The bots are inserted before the record seeders that use their ids, and the extra areas run
  // last, after all the built-in rows.
  db.transaction([&] {
    context.users.insertIfAbsent(owner);
    context.plans.insertIfAbsent(plan);
    auto support = largeBot(target.supportBotId, owner.id, "Scale Support",
                            "Answers a busy shop’s customers.", created);
    // Its widget asks visitors for their details, so the leads view is offered.
    support.appearance = R"({"leadFormChecked":true})";
    context.chatbots.insertIfAbsent(support);
    context.chatbots.insertIfAbsent(largeBot(target.logsBotId, owner.id, "Scale Visitors",
                                             "The web site’s visitor chat.", created + seconds(1)));
    seedConversations(target);
    seedLeads(target);
    seedDocuments(target);
    for (const auto& area : moreAreas) area(target);
  });
}

}  // namespace palvinor::sandbox
