#pragma once

#include "chatdocs/chat_document_store.hpp"
#include "conversations/conversation_store.hpp"
#include "core/clock.hpp"

namespace palvinor::sandbox {

class Router;

struct ChatDocumentDependencies {
  ChatDocumentStore& documents;
  ConversationStore& conversations;
  Clock clock;
};

// /chatbot/:id/chat-documents/…: limits, upload and processing status.
void addChatDocumentRoutes(Router& router, const ChatDocumentDependencies& deps);

}  // namespace palvinor::sandbox
