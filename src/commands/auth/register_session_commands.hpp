#pragma once

#include "commands/auth/google_login.hpp"
#include "commands/auth/session_commands.hpp"
#include "lib/command_table.hpp"

namespace palvinor {

// has_session, logout and google_login_available run on the main thread;
// refresh_session, verify_otp and google_login wait on the network (or the
// browser) and run on the worker pool.
void registerSessionCommands(CommandTable& table, SessionServices services, Shell& shell,
                             GoogleSignInConfig google);

}  // namespace palvinor
