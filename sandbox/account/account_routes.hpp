#pragma once

#include "chatbots/chatbot_access.hpp"
#include "http/router.hpp"

namespace palvinor::sandbox {

// The account's meters and plan: "/chatbot/analytics/user",
// "/chatbot/analytics/message-allocation", "/user/feature-usage/status",
// "/subscription/me/display"; and public file uploads ("/files/public").
void addAccountRoutes(Router& router, ChatbotServices services);

}  // namespace palvinor::sandbox
