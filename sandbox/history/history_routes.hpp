#pragma once

#include "chatbots/chatbot_access.hpp"
#include "conversations/conversation_store.hpp"
#include "core/clock.hpp"
#include "history/conversation_index.hpp"
#include "history/translation_store.hpp"
#include "http/router.hpp"
#include "recipients/mail_outbox.hpp"
#include "users/user_store.hpp"

namespace palvinor::sandbox {

struct HistoryDependencies {
  ConversationStore& conversations;
  ConversationIndex& index;
  TranslationStore& translations;
  MailOutbox& outbox;
  UserStore& users;
  Clock clock;
  // Decides which bots a user may read; the chat logs follow the chat workspace here.
  ChatbotServices chatbots;
};

// The chat logs: GET "/conversations" with search, dates, CSV export and e-mailing, the
// transcript with its translation, "/conversations/send-to-emails" and "/translation/…".
// Register before the chat workspace's conversation routes: the two GET routes here answer
// everything those do, plus the chat-log filters and translations.
void addHistoryRoutes(Router& router, const HistoryDependencies& deps);

// The CSV of the given transcripts (detail answers): one record per message.
std::string conversationsCsv(const std::vector<nlohmann::json>& transcripts);

}  // namespace palvinor::sandbox
