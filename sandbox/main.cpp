/*
 * Parses the command line, builds the sandbox's configuration and serves it on a loopback port
 * from a second thread, while the main thread waits for SIGINT or SIGTERM and then stops the
 * server and joins it. The exit status is 2 for bad options. It is 1 when binding fails, serving
 * ends on its own or an exception escapes, and 0 after a requested stop.
 */
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <mutex>
#include <thread>

#include "app/options.hpp"
#include "app/sandbox.hpp"

namespace {

using namespace palvinor::sandbox;

// Request threads print concurrently; whole lines must not interleave.
class Console {
 public:
  // The lock covers the prefix, the text and the flush done by std::endl, so each call's line
  // reaches the console whole.
  void line(const std::string& text) {
    std::scoped_lock lock(mutex_);
    std::cout << "[sandbox] " << text << std::endl;
  }

 private:
  std::mutex mutex_;
};

SandboxConfig configFrom(const Options& options, Console& console) {
  SandboxConfig config;
  config.databasePath = options.databasePath;
  config.seed = options.seed;
  config.fixedCode = options.fixedCode;
  config.updatesDir = options.updatesDir;
  config.accessTokenLifetime = std::chrono::seconds(options.accessTtlSeconds);
  config.maxCodeRequestsPerWindow = options.maxCodeRequests;
  config.replyPacing = options.replyPacing;
  config.roiCentsPerConversation = options.roiCentsPerConversation;
  // All three callbacks hold the console by reference, so it must outlive the sandbox; run
  // declares it before the sandbox, so it is destroyed after it. A quiet run leaves requestLog
  // empty.
  config.codeOutput = [&console](const std::string& text) { console.line(text); };
  config.startLog = [&console](const std::string& text) { console.line(text); };
  if (!options.quiet) {
    config.requestLog = [&console](const std::string& text) { console.line(text); };
  }
  return config;
}

int run(const Options& options) {
  // Block the stop signals in every thread; this thread alone waits for them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // New threads inherit this mask, so it is set before the sandbox and the server thread exist.
  // Otherwise a stop signal could land on another thread and end the process instead of reaching
  // sigwait.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  Console console;
  Sandbox sandbox(configFrom(options, console));
  const auto port = sandbox.bind(options.port);
  if (!port) {
    std::cerr << "palvinor-sandbox: cannot listen on 127.0.0.1:" << options.port << std::endl;
    return 1;
  }

  bool served = true;
  std::thread server([&] {
    // listen blocks until serving ends; served is read only after join, so the thread's write is
    // seen.
    served = sandbox.listen();
    // Wake the signal wait if serving ended on its own.
    if (!served) kill(getpid(), SIGTERM);
  });
  console.line("listening on http://127.0.0.1:" + std::to_string(*port));

  int signal = 0;
  sigwait(&stopSignals, &signal);
  // stop must come before join, because listen returns only once serving has ended.
  sandbox.stop();
  server.join();
  if (!served) {
    std::cerr << "palvinor-sandbox: the server stopped unexpectedly" << std::endl;
    return 1;
  }
  console.line("stopped");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  auto parsed = parseOptions(args);
  if (auto* error = std::get_if<OptionsError>(&parsed)) {
    std::cerr << "palvinor-sandbox: " << error->message << "\n" << usageText();
    return 2;
  }
  const auto& options = std::get<Options>(parsed);
  if (options.help) {
    std::cout << usageText();
    return 0;
  }
  try {
    return run(options);
  } catch (const std::exception& error) {
    std::cerr << "palvinor-sandbox: " << error.what() << std::endl;
    return 1;
  }
}
