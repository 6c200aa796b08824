#pragma once

#include "lib/command_table.hpp"
#include "shell/shell.hpp"

namespace palvinor {

// `start_billing_return_listener` (synchronous): the port of a new listener;
// the one started before it, if still open, closes.
void registerBillingCommands(CommandTable& table, Shell& shell);

}  // namespace palvinor
