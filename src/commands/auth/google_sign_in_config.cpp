/*
 * Builds the Google sign-in settings from compile-time constants, and in test-hook builds lets the
 * environment shorten the deadline.
 */
#include "commands/auth/google_sign_in_config.hpp"

#include <charconv>

#include "build_config.hpp"

namespace palvinor {

GoogleSignInConfig googleSignInConfigFromBuild(const EnvLookup& env) {
  GoogleSignInConfig config{build::kOAuthAuthorizeUrl, build::kOAuthClientId, {}};
  if constexpr (build::kTestHooks) {
    if (auto text = env("PALVINOR_TEST_GOOGLE_WAIT_MS")) {
      long milliseconds = 0;
      auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), milliseconds);
      // The whole text must parse as a positive decimal, so "500ms", "0" or "-1" leave the
      // standard deadline in place.
      if (error == std::errc() && end == text->data() + text->size() && milliseconds > 0) {
        config.timings.deadline = std::chrono::milliseconds(milliseconds);
      }
    }
  }
  return config;
}

}  // namespace palvinor
