#pragma once

#include <string_view>

#include "core/ids.hpp"

namespace palvinor::sandbox {

// Whether a chatbot id names a bot the routes may work with. Conversations and knowledge
// are keyed by the bot's id string; until the bot records live in this sandbox, any
// well-formed id counts, so this is the one place to swap for a real lookup.
inline bool chatbotExists(std::string_view chatbotId) { return isId(chatbotId); }

}  // namespace palvinor::sandbox
