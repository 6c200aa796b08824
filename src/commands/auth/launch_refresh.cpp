/*
 * Runs one session refresh early on a worker and hands its outcome to the first claimer. start
 * records the session generation and a shared future under the mutex. claim moves the future out,
 * so later claims get nullopt, and it drops the outcome if a sign-in or sign-out advanced the
 * generation.
 */
#include "commands/auth/launch_refresh.hpp"

#include <memory>
#include <utility>

namespace palvinor {

LaunchRefresh::LaunchRefresh(SessionServices services) : services_(services) {}

void LaunchRefresh::start(const std::function<void(std::function<void()>)>& runOnWorker) {
  auto done = std::make_shared<std::promise<Result<std::string>>>();
  {
    std::lock_guard lock(mutex_);
    // This is read before the worker begins, so any change of session after it shows up as a
    // different number at claim time.
    startedIn_ = services_.generation.withCurrent([](auto generation) { return generation; });
    outcome_ = done->get_future().share();
  }
  runOnWorker([services = services_, done] { done->set_value(refresh_session(services)); });
}

std::optional<Result<std::string>> LaunchRefresh::claim() {
  std::optional<std::shared_future<Result<std::string>>> outcome;
  SessionGeneration::Number startedIn = 0;
  {
    std::lock_guard lock(mutex_);
    outcome.swap(outcome_);
    startedIn = startedIn_;
  }
  if (!outcome) return std::nullopt;
  // Blocks outside the mutex until the worker sets the value.
  auto result = outcome->get();
  // A sign-out or sign-in after the launch: the outcome speaks for a session
  // the user has left, whatever it says.
  const bool current =
      services_.generation.withCurrent([&](auto generation) { return generation == startedIn; });
  if (!current) return std::nullopt;
  return result;
}

}  // namespace palvinor
