#pragma once

#include <string>
#include <string_view>

namespace palvinor {

// The whole HTTP response a loopback listener writes, byte for byte.
std::string loopbackOkAnswer(std::string_view body);
std::string loopbackNotFoundAnswer();

// The small "close this tab" page both listeners answer with.
std::string closeTabPage(std::string_view heading, std::string_view sentence);

inline constexpr const char* kReturnToAppSentence =
    "You can close this tab and return to the Palvinor desktop app.";

}  // namespace palvinor
