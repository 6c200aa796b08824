#include "commands/register_commands.hpp"

namespace palvinor {

void registerCommands(CommandTable& /*table*/, CommandContext& /*context*/) {
  // Each command family registers itself here as it lands.
}

}  // namespace palvinor
