#pragma once

#include "commands/auth/google_login.hpp"
#include "commands/auth/launch_refresh.hpp"
#include "commands/auth/session_generation.hpp"
#include "credentials/credential_store.hpp"
#include "lib/auth_state.hpp"
#include "shell/shell.hpp"

namespace palvinor {

// What the native commands work with. Both the app and the command harness
// build one and hand it to registerCommands().
struct CommandContext {
  AuthState& auth;
  Shell& shell;
  // Where the session's refresh token is kept.
  CredentialStore& credentials;
  // Shared by every command that starts or ends a session.
  SessionGeneration sessionGeneration{};
  // Where `google_login` sends the browser, and how long it waits.
  GoogleSignInConfig google{};
  // The app's stored-session refresh begun at launch; none in the harness.
  LaunchRefresh* launchRefresh = nullptr;
};

}  // namespace palvinor
