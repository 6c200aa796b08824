#pragma once

namespace palvinor::sandbox {

// Stable ids of the demo chatbots, so other areas can key their data to them.
inline constexpr const char* kAcmeSupportChatbotId = "6650a1f0c2d4e8a1b3c5d701";
inline constexpr const char* kNimbusSalesChatbotId = "6650a1f0c2d4e8a1b3c5d702";
inline constexpr const char* kHarborHrChatbotId = "6650a1f0c2d4e8a1b3c5d703";
inline constexpr const char* kOrbitOnboardingChatbotId = "6650a1f0c2d4e8a1b3c5d704";

}  // namespace palvinor::sandbox
