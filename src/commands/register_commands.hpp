#pragma once

#include "commands/command_context.hpp"
#include "lib/command_table.hpp"

namespace palvinor {

// Puts every native command the UI may call into the table. The context must
// outlive the table.
void registerCommands(CommandTable& table, CommandContext& context);

}  // namespace palvinor
