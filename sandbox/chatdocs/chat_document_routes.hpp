#pragma once

#include <functional>
#include <optional>
#include <string>

#include "chatbots/chatbot_access.hpp"
#include "chatdocs/chat_document_store.hpp"
#include "core/clock.hpp"

namespace palvinor::sandbox {

class Router;

struct ChatDocumentDependencies {
  ChatDocumentStore& documents;
  // The bot a conversation belongs to, or nothing when there is no such conversation.
  // A function rather than the conversation store: conversations sit above chat
  // documents (a reply quotes them), so this area must not reach up to that store.
  std::function<std::optional<std::string>(const std::string& conversationId)>
      chatbotOfConversation;
  ChatbotServices chatbots;
  Clock clock;
};

// /chatbot/:id/chat-documents/…: limits, upload and processing status.
void addChatDocumentRoutes(Router& router, const ChatDocumentDependencies& deps);

}  // namespace palvinor::sandbox
