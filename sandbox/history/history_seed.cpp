/*
 * Seeds four visitor conversations with the Acme Support demo bot, started between 4 and 240 hours
 * before now. An English translation is stored for the one chat marked translated. Conversation
 * and message ids come from stableId over fixed seed areas and counters.
 */
#include "history/history_seed.hpp"

#include <chrono>

#include "core/ids.hpp"
#include "core/iso_time.hpp"
#include "seed/areas.hpp"
#include "seed/demo_chatbots.hpp"

namespace palvinor::sandbox {
namespace {

struct Line {
  bool fromUser;
  const char* text;
  // The line's English text, which is stored only when its chat is marked translated.
  const char* english;
};

struct VisitorChat {
  int hoursAgo;
  const char* country;
  const char* language;
  bool translated;
  std::vector<Line> lines;
};

}  // namespace

void seedVisitorChats(ConversationStore& conversations, TranslationStore& translations,
                      TimePoint now) {
  const std::vector<VisitorChat> chats = {
      {4,
       "ES",
       "es",
       true,
       {{true, "Hola, ¿cuánto tarda un reembolso?", "Hi, how long does a refund take?"},
        {false, "Los reembolsos se emiten en un plazo de 5 a 7 días hábiles.",
         "Refunds are issued within 5 to 7 business days."}}},
      {20,
       "FR",
       "fr",
       false,
       {{true, "Bonjour, livrez-vous en Belgique ?", ""},
        {false, "Oui, nous livrons en Belgique sous 3 à 5 jours ouvrés.", ""}}},
      {50,
       "DE",
       "de",
       false,
       {{true, "Gibt es eine Garantie auf Kopfhörer?", ""},
        {false, "Ja, Kopfhörer haben eine Garantie von 12 Monaten.", ""}}},
      {240,
       "MX",
       "es",
       false,
       {{true, "¿Tienen tiendas físicas?", ""}, {false, "Por ahora solo vendemos en línea.", ""}}},
  };
  std::uint32_t n = 0;
  for (const auto& chat : chats) {
    // n numbers the chats from 1, and message ids use n * 100 + m: the second line of chat 3 is
    // 302. These numbers stay distinct while a chat has fewer than 100 lines.
    const auto id = stableId(seed_area::kVisitorChats, ++n);
    const auto started = now - std::chrono::hours(chat.hoursAgo);
    // Visitors of the widget have no user id.
    conversations.create({id, kAcmeSupportChatbotId, "", toIsoUtc(started), std::nullopt,
                          chat.country, chat.language});
    std::map<std::string, std::string> english;
    std::uint32_t m = 0;
    for (const auto& line : chat.lines) {
      const auto messageId = stableId(seed_area::kVisitorMessages, n * 100 + ++m);
      conversations.addMessage({messageId, id, line.text, line.fromUser, nlohmann::json::array(),
                                toIsoUtc(started + std::chrono::seconds(20 * m))});
      english.emplace(messageId, line.english);
    }
    // Stored under "English", the same spelling as in the translation language list.
    if (chat.translated) translations.storeTranslated(id, "English", english, now);
  }
}

}  // namespace palvinor::sandbox
