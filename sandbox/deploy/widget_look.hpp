#pragma once

#include <nlohmann/json.hpp>

#include "chatbots/chatbot.hpp"

namespace palvinor::sandbox {

// What a visitor's widget needs of a bot's appearance, and nothing else of the record:
// `title`, `welcomeMessage`, `placeholder`, the colours `accent` (header and launcher),
// `windowBg`, `userBubble`, `botBubble`, `sendBtn`, `side` ("left"/"right"), `footer`
// (text or null), `showCitations`. Colours that are not "#" and six hex digits fall back.
nlohmann::json widgetLook(const Chatbot& chatbot);

}  // namespace palvinor::sandbox
