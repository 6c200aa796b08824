#include "commands/auth/stored_session_probe.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "commands/auth/token_vault.hpp"
#include "credentials/memory_credential_store.hpp"

namespace palvinor {
namespace {

using namespace std::chrono_literals;

// Work is queued and run when the test says, so a case can ask before or
// after the launch lookup has finished.
struct ManualExecutor {
  std::vector<std::function<void()>> pending;
  CommandExecutor executor() {
    auto queue = [this](std::function<void()> task) { pending.push_back(std::move(task)); };
    return {queue, queue};
  }
  void run(size_t index) {
    auto task = std::move(pending.at(index));
    pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(index));
    task();
  }
  void runAll() {
    while (!pending.empty()) run(0);
  }
};

TEST(StoredSessionProbe, AFinishedLaunchLookupAnswersAtOnceAndOnlyOnce) {
  for (bool stored : {true, false}) {
    SCOPED_TRACE(stored);
    MemoryCredentialStore store;
    if (stored) {
      ASSERT_TRUE(store_refresh_token(store, "refresh").ok());
    }
    ManualExecutor work;
    StoredSessionProbe probe(store, work.executor());
    probe.start();
    work.runAll();

    std::optional<bool> first;
    probe.ask([&](std::optional<bool> answer) { first = answer; });
    EXPECT_EQ(first, stored);
    // A reload: the launch answer is spent and the UI finds out itself.
    std::optional<bool> again = true;
    probe.ask([&](std::optional<bool> answer) { again = answer; });
    EXPECT_EQ(again, std::nullopt);
  }
}

TEST(StoredSessionProbe, AnAskBeforeTheLookupFinishesWaitsForIt) {
  MemoryCredentialStore store;
  ManualExecutor work;
  StoredSessionProbe probe(store, work.executor());
  probe.start();
  std::optional<bool> answer;
  bool answered = false;
  probe.ask([&](std::optional<bool> stored) {
    answered = true;
    answer = stored;
  });
  EXPECT_FALSE(answered);
  work.runAll();  // the lookup, then the wait for it, then the answer
  EXPECT_TRUE(answered);
  EXPECT_EQ(answer, false);
}

TEST(StoredSessionProbe, AKeyringThatIsNotDoneInTimeIsUnknown) {
  MemoryCredentialStore store;
  ManualExecutor work;
  StoredSessionProbe probe(store, work.executor(), 5ms);
  probe.start();
  std::optional<bool> answer = false;
  bool answered = false;
  probe.ask([&](std::optional<bool> stored) {
    answered = true;
    answer = stored;
  });
  work.run(1);  // the wait gives up while the lookup has not run
  work.run(1);  // its answer on the main thread
  EXPECT_TRUE(answered);
  EXPECT_EQ(answer, std::nullopt);
  work.runAll();  // the late lookup changes nothing
}

TEST(StoredSessionProbe, AKeyringThatCannotAnswerCountsAsNoSession) {
  MemoryCredentialStore store;
  ASSERT_TRUE(store_refresh_token(store, "refresh").ok());
  store.failWith(MemoryCredentialStore::Operation::Open, StoreError::noStorageAccess("no bus"));
  ManualExecutor work;
  StoredSessionProbe probe(store, work.executor());
  probe.start();
  work.runAll();
  std::optional<bool> answer;
  probe.ask([&](std::optional<bool> stored) { answer = stored; });
  EXPECT_EQ(answer, false);
}

}  // namespace
}  // namespace palvinor
