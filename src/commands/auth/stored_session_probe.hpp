#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <optional>

#include "credentials/credential_store.hpp"
#include "lib/command_table.hpp"

namespace palvinor {

// Whether a session is stored, for choosing the first page. The lookup starts
// at launch, while the window and the web process come up, so the page's
// request does not wait for the keyring. A keyring that cannot answer counts
// as no session, as the UI's own start does; one that has not answered within
// the patience (locked, asking for a password, slow to start) is not waited
// for: the answer is "unknown", and the UI finds out itself.
class StoredSessionProbe {
 public:
  static constexpr std::chrono::milliseconds kPatience{250};

  StoredSessionProbe(CredentialStore& credentials, CommandExecutor executor,
                     std::chrono::milliseconds patience = kPatience);

  // Begins the launch lookup on a worker.
  void start();

  // Answers on the main thread, once: the launch lookup's result, or nullopt
  // when it is unknown (not in time, or asked again: a reload). Ask from the
  // main thread.
  void ask(std::function<void(std::optional<bool> stored)> answer);

 private:
  bool lookUp();

  CredentialStore& credentials_;
  CommandExecutor executor_;
  std::chrono::milliseconds patience_;
  std::optional<std::shared_future<bool>> atLaunch_;
};

}  // namespace palvinor
