/*
 * Looks up a stored session on a worker at launch and answers the page's first ask from that
 * result, once. start stores a shared future. ask takes it and answers at once if it is ready.
 * Otherwise it waits up to the patience on a worker, then posts the answer to the main thread.
 */
#include "commands/auth/stored_session_probe.hpp"

#include <memory>

#include "commands/auth/session_commands.hpp"

namespace palvinor {

StoredSessionProbe::StoredSessionProbe(CredentialStore& credentials, CommandExecutor executor,
                                       std::chrono::milliseconds patience)
    : credentials_(credentials), executor_(std::move(executor)), patience_(patience) {}

bool StoredSessionProbe::lookUp() {
  auto stored = has_session(credentials_);
  // A store error counts as no session.
  return stored.ok() && stored.value();
}

void StoredSessionProbe::start() {
  auto done = std::make_shared<std::promise<bool>>();
  atLaunch_ = done->get_future().share();
  executor_.runOnWorker([this, done] { done->set_value(lookUp()); });
}

void StoredSessionProbe::ask(std::function<void(std::optional<bool> stored)> answer) {
  std::optional<std::shared_future<bool>> launch;
  // Swapping the future out makes every later ask answer nullopt.
  launch.swap(atLaunch_);
  if (!launch) {
    answer(std::nullopt);
    return;
  }
  if (launch->wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    answer(launch->get());
    return;
  }
  executor_.runOnWorker([this, launch = *launch, answer = std::move(answer)] {
    std::optional<bool> stored;
    // On timeout `stored` stays empty while the launch lookup keeps running.
    if (launch.wait_for(patience_) == std::future_status::ready) stored = launch.get();
    executor_.runOnMain([answer, stored] { answer(stored); });
  });
}

}  // namespace palvinor
