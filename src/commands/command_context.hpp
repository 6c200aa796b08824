#pragma once

#include "lib/auth_state.hpp"
#include "shell/shell.hpp"

namespace palvinor {

// What the native commands work with. Both the app and the command harness
// build one and hand it to registerCommands().
struct CommandContext {
  AuthState& auth;
  Shell& shell;
};

}  // namespace palvinor
