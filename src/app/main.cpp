// palvinor: the desktop program.
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "assets/embedded_assets.hpp"
#include "build_config.hpp"
#include "commands/auth/google_sign_in_config.hpp"
#include "commands/auth/stored_session_probe.hpp"
#include "commands/register_commands.hpp"
#include "credentials/secret_service_store.hpp"
#include "lib/app.hpp"
#include "lib/app_identity.hpp"
#include "lib/auth_state.hpp"
#include "lib/csp.hpp"
#include "lib/data_folder.hpp"
#include "lib/entry_page.hpp"
#include "lib/http_client.hpp"
#include "lib/updates/updater_config.hpp"
#include "lib/worker_pool.hpp"
#include "shell/gtk/gtk_shell.hpp"

namespace {

using namespace palvinor;

// The entry page sets the theme from an inline script before its first paint;
// the policy admits exactly the page's own inline scripts, by their hashes.
std::vector<std::string> entryPageScriptHashes() {
  const auto* page = assets::find("/index.html");
  auto html = page ? assets::decompress(*page) : std::nullopt;
  return html ? inlineScriptHashes(*html) : std::vector<std::string>{};
}

int runApp(std::vector<std::string> args) {
  const EnvLookup env = processEnvironment();

  // 1. Where the webview keeps its profile (the Windows rule lives beside it
  //    for the planned Windows backend).
  const std::string dataDir = linuxWebviewDataFolder(env);
  const std::string cacheDir = linuxWebviewCacheFolder(env);

  // Only test builds may be driven by WebKitWebDriver.
  bool automation = false;
  if (build::kTestHooks) {
    std::erase_if(args, [&](const std::string& arg) {
      if (arg != "--automation") return false;
      automation = true;
      return true;
    });
  }

  // 2-3. The shell and its services.
  GtkShellOptions shellOptions{kAppIdentifier, dataDir, cacheDir,
                               contentSecurityPolicy(cspHostsFromBuild(), entryPageScriptHashes()),
                               automation};
  std::string apiBase = build::kApiBase;
  if constexpr (build::kTestHooks) {
    // End-to-end tests point the native side at their own sandbox, keep an
    // automated run as the single instance, follow browser URLs themselves
    // and script the save dialog, which they cannot reach; `make bench` asks
    // when the page painted.
    if (auto base = env("PALVINOR_TEST_API_BASE")) apiBase = *base;
    shellOptions.automationIsSingleInstance = env("PALVINOR_TEST_SINGLE_INSTANCE").has_value();
    shellOptions.openedUrlLog = env("PALVINOR_TEST_OPENED_URLS").value_or("");
    shellOptions.scriptedSaveAnswer = env("PALVINOR_TEST_SAVE_ANSWER");
    shellOptions.benchPaintMark = env("PALVINOR_BENCH_FIRST_PAINT").value_or("");
  }
  GtkShell shell(shellOptions, args);

  // 4-5. The one HTTP client and the shared session state.
  HttpGlobalInit httpInit;
  HttpClient http;
  AuthState auth(http, apiBase);
  SecretServiceStore credentials;

  // 6. The command table.
  CommandTable commands;
  CommandContext context{auth, shell, credentials};
  context.google = googleSignInConfigFromBuild(env);
  LaunchRefresh launchRefresh({auth, credentials, context.sessionGeneration});
  context.launchRefresh = &launchRefresh;
  registerCommands(commands, context);

  // 7. The setup and window hooks.
  App app(shell, commands,
          {linuxAppOriginForms(), automation ? std::string() : std::string(kAppEntryUrl),
           build::kDeepLinkScheme});
  // A build for a system package manager leaves updates to it: no updater
  // exists, and the page's update requests are refused as "not available".
  std::optional<Updater> updater;
  if (build::kSelfUpdate) {
    updater.emplace(http, updaterConfigFromBuild(runningProgramPath()));
    app.setUpdater(&*updater);
  }
  WorkerPool workers(4);
  const CommandExecutor executor{
      [&workers](std::function<void()> task) { workers.submit(std::move(task)); },
      [&shell](std::function<void()> task) { shell.postToMain(std::move(task)); }};
  app.setExecutor(executor);

  // The built page shows the sign-in screen from its own markup; it stays only
  // when the keyring has said that no session is stored. Otherwise (a session,
  // or no answer in time) the UI starts loading and finds out itself. The
  // keyring is asked now, while the window and the web process start, so the
  // page's request does not wait for it.
  StoredSessionProbe storedSession(credentials, executor);
  storedSession.start();
  // A returning user's refresh (keyring, backend round trip, keyring) would
  // otherwise begin only once the page has loaded and asked for it; begun
  // before the window it runs while the web process starts, and its token
  // waits here, in memory. Not in a second launch: it ends at once, and a
  // refresh cut off after the backend rotated the token would lose the session.
  app.setOnPrimaryStart([&launchRefresh, &executor] { launchRefresh.start(executor.runOnWorker); });
  shell.setEntryPageFilter(
      [&storedSession](std::string page, std::function<void(std::string)> serve) {
        storedSession.ask(
            [page = std::move(page), serve = std::move(serve)](std::optional<bool> stored) mutable {
              serve(stored == false ? std::move(page) : withoutSignedOutScreen(std::move(page)));
            });
      });
  if (build::kTestHooks) {
    shell.addTestAction("tray-open", [&app] { app.onTrayItem("open"); });
    shell.addTestAction("tray-quit", [&app] { app.onTrayItem("quit"); });
    shell.addTestAction("close-window", [&shell] { shell.requestCloseWindow(); });
  }

  // 8. Run until the application exits.
  auto code = shell.run(app);
  if (!code.ok()) {
    std::cerr << kStartupFailure << ": " << code.error() << std::endl;
    return 1;
  }
  // A native request may still be waiting on the network (requests have no
  // timeout); quitting must not wait for it.
  std::cout.flush();
  std::cerr.flush();
  std::_Exit(code.value());
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return runApp(std::vector<std::string>(argv, argv + argc));
  } catch (const std::exception& e) {
    std::cerr << kStartupFailure << ": " << e.what() << std::endl;
    return 1;
  }
}
