#pragma once

#include <chrono>
#include <string>

#include "base/result.hpp"
#include "commands/loopback/loopback_socket.hpp"

namespace palvinor {

inline constexpr const char* kGoogleTimeout = "TIMEOUT:Google sign-in timed out — try again";
inline constexpr const char* kGoogleStateMismatch =
    "State mismatch — the sign-in attempt was rejected. Try again.";

struct GoogleWaitTimings {
  std::chrono::milliseconds deadline{std::chrono::seconds(180)};
  std::chrono::milliseconds acceptPoll{150};
};

// Waits on `listener` for the browser's redirect that carries a code or an
// error, answering each request it reads; answers the decoded code or the
// attempt's error text. The listener is closed before this returns.
Result<std::string> waitForGoogleCallback(LoopbackListener listener,
                                          const std::string& expectedState,
                                          GoogleWaitTimings timings);

}  // namespace palvinor
