/*
 * Fills the command table from one context. Session commands get the auth state, the credential
 * store, the shared session generation, the shell, the sign-in settings and the launch refresh;
 * billing and export get only the shell.
 */
#include "commands/register_commands.hpp"

#include "commands/auth/register_session_commands.hpp"
#include "commands/billing/register_billing_commands.hpp"
#include "commands/export/export_file.hpp"

namespace palvinor {

void registerCommands(CommandTable& table, CommandContext& context) {
  // Each command family registers itself here as it lands.
  registerSessionCommands(table, {context.auth, context.credentials, context.sessionGeneration},
                          context.shell, context.google, context.launchRefresh);
  registerBillingCommands(table, context.shell);
  registerExportCommands(table, context.shell);
}

}  // namespace palvinor
