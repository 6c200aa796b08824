#pragma once

#include "seed/demo_chatbots.hpp"

namespace palvinor::sandbox::demo_bot {

// The demo chatbots whose visitors left the seeded leads and handoff requests.
inline constexpr const char* kAcmeSupport = kAcmeSupportBotId;
inline constexpr const char* kNimbusSales = kNimbusSalesBotId;
inline constexpr const char* kHarborHrHelper = kHarborHrBotId;

}  // namespace palvinor::sandbox::demo_bot
