#pragma once

#include <functional>
#include <future>
#include <optional>

#include "credentials/credential_store.hpp"
#include "lib/command_table.hpp"

namespace palvinor {

// Whether a session is stored, for choosing the first page. The lookup starts
// at launch, while the window and the web process come up, so the page's
// request does not wait for the keyring; later asks (a reload) look again.
// A keyring that cannot answer counts as no session, as the UI's own start does.
class StoredSessionProbe {
 public:
  StoredSessionProbe(CredentialStore& credentials, CommandExecutor executor);

  // Begins the launch lookup on a worker.
  void start();

  // Answers on the main thread; ask from the main thread.
  void ask(std::function<void(bool stored)> answer);

 private:
  bool lookUp();

  CredentialStore& credentials_;
  CommandExecutor executor_;
  std::optional<std::shared_future<bool>> atLaunch_;
};

}  // namespace palvinor
