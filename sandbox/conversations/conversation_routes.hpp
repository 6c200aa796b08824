#pragma once

#include "chatbots/chatbot_access.hpp"
#include "conversations/conversation_store.hpp"
#include "conversations/reply_pacing.hpp"
#include "core/clock.hpp"
#include "knowledge/knowledge_store.hpp"
#include "prompts/prompt_store.hpp"

namespace palvinor::sandbox {

class ChatDocumentStore;
class Router;

struct ConversationDependencies {
  ConversationStore& conversations;
  KnowledgeStore& knowledge;
  // The bot's active prompt words its answers.
  PromptStore& prompts;
  ChatDocumentStore& chatDocuments;
  ChatbotServices chatbots;
  Clock clock;
  ReplyPacing pacing;
};

// /conversations, /conversation-folders and the reply stream
// POST /chatbot/:id/message-stream.
void addConversationRoutes(Router& router, const ConversationDependencies& deps);

}  // namespace palvinor::sandbox
