/*
 * Registers the billing command: one shared listener set, captured by the command's lambda, starts
 * a listener on each call and reports its port.
 */
#include "commands/billing/register_billing_commands.hpp"

#include <memory>

#include "commands/billing/billing_return_listener.hpp"

namespace palvinor {

void registerBillingCommands(CommandTable& table, Shell& shell) {
  // Made once and shared by the lambda, so every call to the command reaches the same object.
  auto listeners = std::make_shared<BillingReturnListeners>(shell);
  table.addSync("start_billing_return_listener", [listeners](const Json&) {
    auto port = listeners->start();
    if (!port.ok()) return CommandResult::failure(port.error());
    return CommandResult::success(Json(port.value()));
  });
}

}  // namespace palvinor
