#pragma once

#include <string>

#include "bots/bot_access.hpp"
#include "users/user.hpp"

namespace palvinor::sandbox {

// The chatbot a conversation, knowledge or chat document route works on: 404 unless it
// exists and the user may see it (the account's bots, or a team member's assigned ones).
inline std::string requireUsableChatbot(BotServices bots, const User& user,
                                        const std::string& chatbotId) {
  return requireVisibleBot(bots, user, chatbotId).id;
}

}  // namespace palvinor::sandbox
