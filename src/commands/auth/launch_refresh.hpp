#pragma once

#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>

#include "base/result.hpp"
#include "commands/auth/session_commands.hpp"

namespace palvinor {

// The stored session's refresh, started at launch so that its keyring reads
// and its round trip to the backend overlap the window's and the web
// process's start instead of following the page's request. The outcome stays
// in this process's memory (nothing of it is written anywhere the ordinary
// refresh would not write) and goes to the first `refresh_session` the UI
// makes, once. A sign-in or sign-out in between voids it: it belongs to a
// session that is no longer current, and that caller refreshes as usual.
class LaunchRefresh {
 public:
  explicit LaunchRefresh(SessionServices services);

  // Begins the refresh through `runOnWorker`. Call once, before any command runs.
  void start(const std::function<void(std::function<void()>)>& runOnWorker);

  // The launch refresh's outcome, waiting for it if it is still under way;
  // nullopt when it was never started, was handed out already, or its
  // session has been replaced meanwhile. Call from a worker.
  std::optional<Result<std::string>> claim();

 private:
  SessionServices services_;
  std::mutex mutex_;
  std::optional<std::shared_future<Result<std::string>>> outcome_;
  SessionGeneration::Number startedIn_ = 0;
};

}  // namespace palvinor
