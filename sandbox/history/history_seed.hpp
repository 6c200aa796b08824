#pragma once

#include "conversations/conversation_store.hpp"
#include "core/clock.hpp"
#include "history/translation_store.hpp"

namespace palvinor::sandbox {

// Visitors' chats with "Acme Support" in other languages, one of them already translated,
// so the chat logs have languages to filter by and a translation to show. A second run
// changes nothing.
void seedVisitorChats(ConversationStore& conversations, TranslationStore& translations,
                      TimePoint now);

}  // namespace palvinor::sandbox
