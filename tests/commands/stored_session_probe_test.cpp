#include "commands/auth/stored_session_probe.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "commands/auth/token_vault.hpp"
#include "credentials/memory_credential_store.hpp"

namespace palvinor {
namespace {

// Work is queued and run when the test says, so it can ask before or after
// the launch lookup has finished.
struct ManualExecutor {
  std::vector<std::function<void()>> pending;
  CommandExecutor executor() {
    auto queue = [this](std::function<void()> task) { pending.push_back(std::move(task)); };
    return {queue, queue};
  }
  void runAll() {
    while (!pending.empty()) {
      auto task = std::move(pending.front());
      pending.erase(pending.begin());
      task();
    }
  }
};

std::optional<bool> askNow(StoredSessionProbe& probe, ManualExecutor& work) {
  std::optional<bool> answer;
  probe.ask([&](bool stored) { answer = stored; });
  work.runAll();
  return answer;
}

TEST(StoredSessionProbe, AnswersFromTheLaunchLookupThenLooksAgain) {
  MemoryCredentialStore store;
  ASSERT_TRUE(store_refresh_token(store, "refresh").ok());
  ManualExecutor work;
  StoredSessionProbe probe(store, work.executor());
  probe.start();
  work.runAll();

  // Signed out after the launch: the first page still follows the launch lookup,
  // a reload looks at the keyring again.
  ASSERT_TRUE(delete_refresh_token(store).ok());
  std::optional<bool> first;
  probe.ask([&](bool stored) { first = stored; });
  EXPECT_EQ(first, true) << "a finished launch lookup answers at once";
  EXPECT_EQ(askNow(probe, work), false);
}

TEST(StoredSessionProbe, AnAskBeforeTheLookupFinishesWaitsForIt) {
  MemoryCredentialStore store;
  ManualExecutor work;
  StoredSessionProbe probe(store, work.executor());
  probe.start();
  std::optional<bool> answer;
  probe.ask([&](bool stored) { answer = stored; });
  EXPECT_FALSE(answer.has_value());
  work.runAll();
  EXPECT_EQ(answer, false);
}

TEST(StoredSessionProbe, AKeyringThatCannotAnswerCountsAsNoSession) {
  MemoryCredentialStore store;
  ASSERT_TRUE(store_refresh_token(store, "refresh").ok());
  store.failWith(MemoryCredentialStore::Operation::Open, StoreError::noStorageAccess("no bus"));
  ManualExecutor work;
  StoredSessionProbe probe(store, work.executor());
  probe.start();
  EXPECT_EQ(askNow(probe, work), false);
  EXPECT_EQ(askNow(probe, work), false);
}

}  // namespace
}  // namespace palvinor
