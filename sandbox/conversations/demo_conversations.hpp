#pragma once

#include "conversations/conversation_store.hpp"
#include "core/clock.hpp"
#include "knowledge/knowledge_store.hpp"

namespace palvinor::sandbox {

// A few past conversations per demo bot, answered from the seeded knowledge.
void seedDemoConversations(ConversationStore& conversations, KnowledgeStore& knowledge,
                           TimePoint now);

}  // namespace palvinor::sandbox
