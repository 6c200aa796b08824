#pragma once

namespace palvinor::sandbox::demo_bot {

// The demo account's chatbots, whose ids the records of their visitors refer to.
inline constexpr const char* kAcmeSupport = "6650a1f0c2d4e8a1b3c5d701";
inline constexpr const char* kNimbusSales = "6650a1f0c2d4e8a1b3c5d702";
inline constexpr const char* kHarborHrHelper = "6650a1f0c2d4e8a1b3c5d703";

}  // namespace palvinor::sandbox::demo_bot
