#pragma once

#include "account/account_settings.hpp"
#include "conversations/conversation_store.hpp"
#include "core/clock.hpp"
#include "db/database.hpp"
#include "knowledge/knowledge_store.hpp"

namespace palvinor::sandbox {

// The demo account's time zone, and a little over two years of visitor chats with its first
// three bots, so every period of the dashboard and the ROI report has figures. Orbit
// Onboarding keeps none: it shows the empty states. Generated from a fixed seed, so a
// restart (or a second run over a database file) makes the same records. An answer the bot's
// knowledge holds is stored as the chat would have given it, with its citations; the others
// cite nothing, which is what the knowledge gaps are made of.
void seedDemoActivity(Database& db, ConversationStore& conversations, KnowledgeStore& knowledge,
                      AccountSettings& settings, TimePoint now);

}  // namespace palvinor::sandbox
