#pragma once

#include "chatbots/chatbot_access.hpp"
#include "http/router.hpp"

namespace palvinor::sandbox {

// "/chatbot" and its sub-resources: list, record, create, rename, chat limit, bulk
// status, delete, text prompt, models, appearance, assignments; and the AI model list.
void addChatbotRoutes(Router& router, ChatbotServices services);

}  // namespace palvinor::sandbox
