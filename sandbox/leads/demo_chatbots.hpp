#pragma once

#include "seed/demo_chatbots.hpp"

namespace palvinor::sandbox::demo_chatbot {

// The demo chatbots whose visitors left the seeded leads and handoff requests.
inline constexpr const char* kAcmeSupport = kAcmeSupportChatbotId;
inline constexpr const char* kNimbusSales = kNimbusSalesChatbotId;
inline constexpr const char* kHarborHrHelper = kHarborHrChatbotId;

}  // namespace palvinor::sandbox::demo_chatbot
