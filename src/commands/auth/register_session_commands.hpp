#pragma once

#include "commands/auth/google_login.hpp"
#include "commands/auth/launch_refresh.hpp"
#include "commands/auth/session_commands.hpp"
#include "lib/command_table.hpp"

namespace palvinor {

// Only google_login_available runs on the main thread. has_session and
// logout wait on the credential store (a locked keyring asks for a password),
// refresh_session, verify_otp and google_login on the network or the browser
// as well: they run on the worker pool. With `launch`, the first
// refresh_session answers with the refresh the host began at launch.
void registerSessionCommands(CommandTable& table, SessionServices services, Shell& shell,
                             GoogleSignInConfig google, LaunchRefresh* launch = nullptr);

}  // namespace palvinor
