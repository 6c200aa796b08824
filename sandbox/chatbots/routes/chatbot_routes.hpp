#pragma once

#include <cstdint>
#include <string>

#include "chatbots/chatbot_access.hpp"
#include "http/router.hpp"

namespace palvinor::sandbox {

// "/chatbot" and its sub-resources: list, record, create, rename, chat limit, bulk
// status, delete, text prompt, models, appearance, assignments; and the AI model list.
void addChatbotRoutes(Router& router, ChatbotServices services);

// Creates a bot in the user's account as POST /chatbot does: the creation grant, the plan's
// bot and private-bot limits and the credit pool are checked (403 or 400 otherwise).
Chatbot createAccountChatbot(ChatbotServices& s, const User& user, const std::string& name,
                             std::int64_t chatLimit, bool isPublic);

}  // namespace palvinor::sandbox
