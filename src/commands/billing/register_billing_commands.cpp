#include "commands/billing/register_billing_commands.hpp"

#include "commands/billing/billing_return_listener.hpp"

namespace palvinor {

void registerBillingCommands(CommandTable& table, Shell& shell) {
  table.addSync("start_billing_return_listener", [&shell](const Json&) {
    auto port = start_billing_return_listener(shell);
    if (!port.ok()) return CommandResult::failure(port.error());
    return CommandResult::success(Json(port.value()));
  });
}

}  // namespace palvinor
