#pragma once

#include "conversations/conversation_store.hpp"
#include "core/clock.hpp"
#include "gaps/gap_store.hpp"
#include "knowledge/knowledge_store.hpp"

namespace palvinor::sandbox {

// Widget visitors' chats with "Acme Support" over the last three months, answered from the
// seeded knowledge, several asking what it does not cover (some rated unhelpful), so the
// gaps view has open gaps of every severity in each period.
void seedDemoGapChats(ConversationStore& conversations, KnowledgeStore& knowledge, GapStore& gaps,
                      TimePoint now);

}  // namespace palvinor::sandbox
