#pragma once

#include "chatbots/chatbot.hpp"
#include "db/database.hpp"

namespace palvinor::sandbox {

// The SELECT list that chatbotFromRow reads, ending in "FROM chatbots ".
extern const char* const kChatbotColumns;
Chatbot chatbotFromRow(const Row& row);

}  // namespace palvinor::sandbox
