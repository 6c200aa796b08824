// palvinor-commands: the host's command table on the headless shell, driven by
// JSON lines on stdin and answering JSON lines on stdout. Used by tests.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "build_config.hpp"
#include "commands/auth/google_sign_in_config.hpp"
#include "commands/register_commands.hpp"
#include "credentials/memory_credential_store.hpp"
#include "credentials/secret_service_store.hpp"
#include "harness/harness_options.hpp"
#include "harness/harness_protocol.hpp"
#include "lib/app.hpp"
#include "lib/app_identity.hpp"
#include "lib/auth_state.hpp"
#include "lib/http_client.hpp"
#include "lib/updates/updater_config.hpp"
#include "lib/worker_pool.hpp"
#include "shell/headless/headless_shell.hpp"

// Wires the headless harness together: options, HTTP, auth, shell, credential store, commands,
// App, updater and worker pool. It then feeds stdin lines to the protocol on the main thread until
// the shell's loop ends.
int main(int argc, char** argv) {
  using namespace palvinor;
  // argv[0] is skipped, and build::kApiBase applies unless --api-base overrides it.
  auto options =
      parseHarnessOptions(std::vector<std::string>(argv + 1, argv + argc), build::kApiBase);
  if (!options.ok()) {
    std::cerr
        << "palvinor-commands: " << options.error() << "\n"
        << "usage: palvinor-commands [--api-base URL] [--credentials memory|system]"
           " [--save-answer PATH|cancel]\n"
           "       [--update-manifest URL] [--update-public-key BASE64] [--update-target PATH]\n"
           "       [--http-connect-timeout-ms N] [--http-stall-seconds N]\n";
    // A usage error exits with 2, while failures after parsing exit with 1 below.
    return 2;
  }

  try {
    // This is declared first so that it outlives the HTTP client and everything using it inside
    // this block.
    HttpGlobalInit httpInit;
    HttpClientOptions network;
    // The client's own timeouts are only replaced when a flag supplied them.
    if (auto ms = options.value().httpConnectTimeoutMs) {
      network.connectTimeout = std::chrono::milliseconds(*ms);
    }
    if (auto seconds = options.value().httpStallSeconds) {
      network.stallTime = std::chrono::seconds(*seconds);
    }
    HttpClient http(network);
    AuthState auth(http, options.value().apiBase);
    LineWriter writer(std::cout);
    HeadlessShell shell(writer, {options.value().saveAnswer});

    std::unique_ptr<CredentialStore> credentials;
    if (options.value().credentials == "system") {
      // "system" builds the Secret Service store here, on the main thread before any worker
      // exists, as that store's header requires.
      credentials = std::make_unique<SecretServiceStore>();
    } else {
      credentials = std::make_unique<MemoryCredentialStore>();
    }

    CommandTable commands;
    // The context holds the store by reference, so `credentials` must stay alive as long as the
    // command table can run commands.
    CommandContext context{auth, shell, *credentials};
    context.google = googleSignInConfigFromBuild(processEnvironment());
    registerCommands(commands, context);

    // No page here: events go straight to the output.
    App app(shell, commands, {linuxAppOriginForms(), "", build::kDeepLinkScheme, false});
    const auto& given = options.value();
    // The updater starts from the build's settings; the target falls back to an empty string, and
    // each flag given replaces one field.
    UpdaterConfig updates = updaterConfigFromBuild(given.updateTarget.value_or(""));
    if (given.updateManifest) updates.manifestUrl = *given.updateManifest;
    if (given.updatePublicKey) updates.publicKey = *given.updatePublicKey;
    Updater updater(http, updates);
    app.setUpdater(&updater);
    // Background work from commands and the updater runs on these four threads, and results return
    // to the shell's main loop through postToMain.
    WorkerPool workers(4);
    app.setExecutor({[&workers](std::function<void()> task) { workers.submit(std::move(task)); },
                     [&shell](std::function<void()> task) { shell.postToMain(std::move(task)); }});

    HarnessProtocol protocol(app, shell, writer);
    // Each line is copied into its posted task, so lines are handled on the main thread in input
    // order while this thread blocks in getline.
    std::thread reader([&] {
      std::string line;
      while (std::getline(std::cin, line)) {
        shell.postToMain([&protocol, line] { protocol.handleLine(line); });
      }
      // This is posted after the last line, so inputClosed runs only after every line's handler
      // has been queued.
      shell.postToMain([&protocol] { protocol.inputClosed(); });
    });
    // The reader only ends at end of input; the process exits without waiting
    // for it when the app asks to quit earlier.
    reader.detach();

    // This blocks in the shell's loop until something calls requestExit, for example the protocol
    // once input is done and every reply has been written.
    auto code = shell.run(app);
    if (!code.ok()) {
      std::cerr << kStartupFailure << ": " << code.error() << std::endl;
      return 1;
    }
    // std::_Exit runs no destructors and flushes no streams, so stdout is flushed first; the
    // detached reader and the worker pool are never joined.
    std::cout.flush();
    std::_Exit(code.value());
  } catch (const std::exception& e) {
    std::cerr << kStartupFailure << ": " << e.what() << std::endl;
    return 1;
  }
}
