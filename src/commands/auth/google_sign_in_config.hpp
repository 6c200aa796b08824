#pragma once

#include "commands/auth/google_login.hpp"
#include "lib/data_folder.hpp"

namespace palvinor {

// The build's authorisation endpoint and client id with the standard wait.
// Test builds alone read PALVINOR_TEST_GOOGLE_WAIT_MS, a shorter deadline in
// milliseconds, so tests of the time-out do not wait three minutes.
GoogleSignInConfig googleSignInConfigFromBuild(const EnvLookup& env);

}  // namespace palvinor
