#pragma once

#include "commands/auth/session_commands.hpp"
#include "lib/command_table.hpp"

namespace palvinor {

// has_session and logout run on the main thread; refresh_session and
// verify_otp wait on the network and run on the worker pool.
void registerSessionCommands(CommandTable& table, SessionServices services);

}  // namespace palvinor
