#include "commands/auth/register_session_commands.hpp"

namespace palvinor {
namespace {

CommandResult toCommandResult(Result<std::string> token) {
  if (!token.ok()) return CommandResult::failure(token.error());
  return CommandResult::success(Json(std::move(token.value())));
}

// The named argument as a string, or the invocation's error.
Result<std::string> stringArgument(const Json& args, const char* command, const char* name) {
  auto found = args.find(name);
  if (found == args.end() || !found->is_string()) {
    return Result<std::string>::failure(std::string("invalid args for command ") + command + ": " +
                                        name + " must be a string");
  }
  return Result<std::string>::success(found->get<std::string>());
}

}  // namespace

void registerSessionCommands(CommandTable& table, SessionServices services, Shell& shell,
                             GoogleSignInConfig google, LaunchRefresh* launch) {
  // The keyring may block for as long as its unlock prompt is up; on the main
  // thread that would freeze the window, so every command that opens the
  // credential store runs on the worker pool.
  table.addAsync("has_session", [services](const Json&) {
    auto stored = has_session(services.credentials);
    if (!stored.ok()) return CommandResult::failure(stored.error());
    return CommandResult::success(Json(stored.value()));
  });

  table.addAsync("refresh_session", [services, launch](const Json&) {
    if (launch) {
      if (auto atLaunch = launch->claim()) return toCommandResult(std::move(*atLaunch));
    }
    return toCommandResult(refresh_session(services));
  });

  table.addAsync("verify_otp", [services](const Json& args) {
    auto email = stringArgument(args, "verify_otp", "email");
    if (!email.ok()) return CommandResult::failure(email.error());
    auto otp = stringArgument(args, "verify_otp", "otp");
    if (!otp.ok()) return CommandResult::failure(otp.error());
    return toCommandResult(verify_otp(services, email.value(), otp.value()));
  });

  table.addSync("google_login_available",
                [](const Json&) { return CommandResult::success(Json(true)); });

  table.addAsync("google_login", [services, &shell, google](const Json&) {
    return toCommandResult(google_login(services, shell, google));
  });

  table.addAsync("logout", [services](const Json&) {
    auto done = logout(services);
    if (!done.ok()) return CommandResult::failure(done.error());
    return CommandResult::success(Json(nullptr));
  });
}

}  // namespace palvinor
