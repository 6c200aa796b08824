#pragma once

#include <string>
#include <string_view>

namespace palvinor {

// The error of a refused e-mail code sign-in: the status, ":" and the
// backend's `message` when the body is an object whose `message` is a string,
// otherwise `fallback` (validation lists, HTML error pages…).
std::string signInRejection(long status, std::string_view body,
                            std::string_view fallback = "Verification failed");

}  // namespace palvinor
