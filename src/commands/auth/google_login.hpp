#pragma once

#include <string>

#include "base/result.hpp"
#include "commands/auth/google_loopback_wait.hpp"
#include "commands/auth/session_commands.hpp"
#include "shell/shell.hpp"

namespace palvinor {

struct GoogleSignInConfig {
  std::string authorizeEndpoint;
  std::string clientId;
  GoogleWaitTimings timings;
};

// Google sign-in as a native OAuth client with PKCE and a loopback redirect:
// opens the consent page in the default browser, waits for the redirect, then
// has the backend ("/auth/google/desktop") exchange the code. The new refresh
// token is stored like an e-mail sign-in's; answers the access token.
// Runs on a worker thread; the browser is opened on the main thread.
Result<std::string> google_login(const SessionServices& services, Shell& shell,
                                 const GoogleSignInConfig& config);

}  // namespace palvinor
